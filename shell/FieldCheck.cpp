// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FieldCheck.h"

#include "core/NameRules.h"
#include "core/NumberText.h"
#include "shell/MessageService.h"
#include "shell/UiBuilders.h"

#include <QComboBox>
#include <QLineEdit>

namespace modErrOps {

bool CheckNumericField(QLineEdit* field, InputFields::EntryRule rule, MessageService& messages)
{
    const MessageCatalogue& cat = messages.catalogue();
    switch (NumberText::CheckEntryText(field->text(), rule)) {
    case NumberText::EntryCheck::Passed:
        return true;
    case NumberText::EntryCheck::Empty:
        FailField(field, false, cat.TitleIncompleteField, cat.MsgNotCompleted, messages);
        break;
    case NumberText::EntryCheck::NotANumber: {
        // The number grammar is the same under every locale; a comma most likely stands for the
        // decimal sign of the user's locale, so the message says which sign is read.
        const QString text = field->text().contains(QLatin1Char(','))
                                 ? cat.MsgNonNumeric + QStringLiteral("\r\n") + cat.MsgDecimalPoint
                                 : cat.MsgNonNumeric;
        FailField(field, false, cat.TitleNonNumeric, text, messages);
        break;
    }
    case NumberText::EntryCheck::Overflow:
    case NumberText::EntryCheck::OutOfRange:
        FailField(field, false, cat.TitleOutsideBounds, cat.MsgExponentTooLarge, messages);
        break;
    case NumberText::EntryCheck::Negative:
        FailField(field, false, cat.TitleNegativeValue, cat.MsgNegative, messages);
        break;
    case NumberText::EntryCheck::Zero:
        FailField(field, false, cat.TitleZeroNotPermitted, cat.MsgZero, messages);
        break;
    case NumberText::EntryCheck::NotFraction:
        FailField(field, false, cat.TitleNonFraction, cat.MsgNotFraction, messages);
        break;
    }
    return false;
}

void FailField(QLineEdit* field, bool empty, const QString& title, const QString& text,
               MessageService& messages)
{
    // Emptied first, so that the emptying does not clear the highlight set next.
    if (empty)
        field->clear();
    Ui::setFieldLook(field, Ui::FieldLook::Highlighted);
    messages.show(title, text, messages.catalogue().StyleWarning, field->window());
    field->setFocus(Qt::OtherFocusReason);
    // A refused value stays in the field, selected, so the user sees what was refused and types
    // over it.
    field->selectAll();
}

bool TidyNameField(QComboBox* names, MessageService& messages)
{
    const QString typed = names->currentText();
    const QString tidy = NameRules::Tidy(typed);
    if (tidy != typed)
        names->setEditText(tidy);
    if (const QResult<> allowed = NameRules::Check(tidy); !allowed) {
        FailField(names->lineEdit(), false, messages.catalogue().TitleInvalidEntry,
                  allowed.message(), messages);
        return false;
    }
    return true;
}

} // namespace modErrOps
