// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first window of the program: sets the version texts, shows the name and version, and
// after three seconds closes itself and hands over to the main window.

#include <QWidget>

#include <functional>

class QTimer;
struct AppContext;
struct GeneralValues;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int DisplayMilliseconds = 3000;

    // openMain runs once the timer has closed the splash screen, displayMilliseconds after
    // the start (the program keeps the default; tests shorten it).
    frmSplash(AppContext& context, std::function<void()> openMain,
              int displayMilliseconds = DisplayMilliseconds, QWidget* parent = nullptr);

    // VersionText, VersionDate and CopyrightText of the program.
    static void setVersionTexts(GeneralValues& general);

    QTimer* timer() const { return m_timer; }

Q_SIGNALS:
    void finished();

private:
    void timeUp();

    std::function<void()> m_openMain;
    QTimer* m_timer = nullptr;
};
