// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the program goes through MessageService::show: it shows the box (or, in
// tests, hands it to a responder), stores the answer in GeneralValues::LastAnswer and returns it.

#include "core/QResult.h"
#include "core/modErrOps.h"
#include "model/SimulationRecords.h"

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

class MessageService {
public:
    // A stand-in for the real message box: receives title, text and style code, returns the
    // answer (AnswerOK or AnswerCancel; AnswerSave, AnswerDiscard or AnswerCancel for
    // StyleCodeSaveChanges).
    using Responder = std::function<int(const QString& title, const QString& text, int style)>;

    explicit MessageService(GeneralValues& general);

    // Room a title bar takes for its caption: the caption in bold (as window managers draw it),
    // and beside it the window icon, up to three buttons and the margins, in the title bar's
    // own measure (its font's height). A box or small dialog is made at least this wide, so
    // that its title is never cut.
    static int titleBarWidth(const QString& title);

    // Shows a modal box; style is a catalogue style text ("48", "64", "33") or code.
    int show(const QString& title, const QString& text, const QString& style,
             QWidget* parent = nullptr);
    int show(const QString& title, const QString& text, int style, QWidget* parent = nullptr);

    // Shows a failed step, such as a read or write of the model database, as the "Database
    // Error" warning with the failure's sentence. Returns whether the step succeeded (nothing is
    // shown then).
    template <class T> bool reportFailure(const QResult<T>& outcome, QWidget* parent = nullptr)
    {
        if (outcome.ok())
            return true;
        reportFailure(outcome.error(), parent);
        return false;
    }
    void reportFailure(const QFailure& failure, QWidget* parent = nullptr);

    // The box show() opens: title, text with plain line breaks, icon and buttons of the style,
    // and at least as wide as its title needs in the window's title bar.
    static std::unique_ptr<QMessageBox> makeBox(const QString& title, const QString& text,
                                                int style, QWidget* parent = nullptr);

    const MessageCatalogue& catalogue() const { return m_catalogue; }
    void setResponder(Responder responder) { m_responder = std::move(responder); }

private:
    GeneralValues& m_general;
    MessageCatalogue m_catalogue;
    Responder m_responder;
};
