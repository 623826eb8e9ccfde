#include "FieldCheck.h"

#include "MessageService.h"
#include "NumberText.h"
#include "UiBuilders.h"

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
    case NumberText::EntryCheck::NotANumber:
        FailField(field, true, cat.TitleNonNumeric, cat.MsgNonNumeric, messages);
        break;
    case NumberText::EntryCheck::Overflow:
    case NumberText::EntryCheck::OutOfRange:
        FailField(field, true, cat.TitleOutsideBounds, cat.MsgExponentTooLarge, messages);
        break;
    case NumberText::EntryCheck::Negative:
        FailField(field, true, cat.TitleNegativeValue, cat.MsgNegative, messages);
        break;
    case NumberText::EntryCheck::Zero:
        FailField(field, true, cat.TitleZeroNotPermitted, cat.MsgZero, messages);
        break;
    case NumberText::EntryCheck::NotFraction:
        FailField(field, true, cat.TitleNonFraction, cat.MsgNotFraction, messages);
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
}

} // namespace modErrOps
