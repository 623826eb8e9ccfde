// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer window: a title strip, the help text and Close (and Print for the
// calculations). The large form is "frmView", the small one "frmViewSmall".

#include "shell/HelpViewer.h"

#include <QDialog>

class QLabel;
class QPrinter;
class QPushButton;
class QTextEdit;

class frmView : public QDialog {
    Q_OBJECT
public:
    // Shows topic's title and the text of helpFile (a full path; empty for an unknown topic).
    frmView(const HelpViewer::Topic& topic, const QString& helpFile, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QTextEdit* textArea() const { return m_text; }
    QPushButton* printButton() const { return m_print; } // null in the small form

    // Prints the selected text, or all of it when nothing is selected.
    void printTo(QPrinter& printer) const;

private:
    void print();

    QLabel* m_title = nullptr;
    QTextEdit* m_text = nullptr;
    QPushButton* m_print = nullptr;
};
