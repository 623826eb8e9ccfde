// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Sources" dialog of the chemical and plant dialogs: the descriptive texts of the entry
// (what identifies it, remarks, where each value came from), one field a text. OK checks each
// text with the caller's rule and hands the texts back; Cancel changes nothing.

#include "core/QResult.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QLineEdit;
struct AppContext;

class frmSources : public QDialog {
    Q_OBJECT
public:
    struct Field {
        QString caption;    // the label, with its accelerator: "&CAS number"
        QString objectName; // of the field: "txtCAS"
        QString text;
        bool multiline = false; // notes: a few lines
        int maxLength = 2000;
    };
    // Whether the text of field index may be kept, or the sentence that says why not.
    using Check = std::function<QResult<>(int index, const QString& text)>;

    frmSources(AppContext& context, const QString& caption, const QString& intro,
               std::vector<Field> fields, Check check, QWidget* parent = nullptr);

    // The texts as edited, in the order of the fields; the same as given after Cancel.
    std::vector<QString> texts() const;
    QWidget* field(int index) const { return m_edits[std::size_t(index)]; }

    void OK();

private:
    QString textOf(int index) const;

    AppContext& m_context;
    std::vector<Field> m_fields;
    Check m_check;
    std::vector<QWidget*> m_edits;
    QLabel* m_title = nullptr;
    bool m_accepted = false;
};
