// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small self-drawn check box: a 13 by 13 pixel box (flat or three-dimensional), a check mark
// of single pixels and an optional caption; Click is raised after a click toggled Value. Space
// acts as a click; without a caption the focus shows as a dotted rectangle around the box.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class TolvaCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit TolvaCheckBox(QWidget* parent = nullptr);

    int Appearance() const { return m_appearance; } // 0 flat, 1 three-dimensional
    void setAppearance(int appearance);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool Enabled() const { return m_enabled; }
    void setEnabledState(bool enabled); // also enables or disables the widget
    QFont Font() const { return m_font; }
    void setDrawingFont(const QFont& font);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour);
    int Value() const { return m_value; } // 1 = ticked
    void setValue(int value);             // raises no Click

    // Acts as a click by the user: toggles Value when enabled, repaints, raises Click.
    void click();

    QSize sizeHint() const override;

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Top left corner of the box: (2, 2) in a control without a caption that has room for the
    // focus rectangle around the box, else (0, 0).
    QPoint boxOrigin() const;

    int m_appearance = 1;
    QColor m_backColor{192, 192, 192};
    QString m_caption;
    bool m_enabled = true;
    QFont m_font;
    QColor m_foreColor{0, 0, 0};
    int m_value = 0;
    bool m_hasFocus = false;
};
