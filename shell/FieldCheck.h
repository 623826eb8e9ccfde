#pragma once
// The entry check of every numeric field: on failure the field is emptied where the check says
// so, highlighted, named in a warning box and given the focus.

class MessageService;
class QString;
class QLineEdit;

namespace modErrOps {

// Returns true when the field failed. Switches: NoNegative, NoZero, FractionOnly.
bool CheckNumericField(QLineEdit* field, bool NoNegative, bool NoZero, bool FractionOnly,
                       MessageService& messages);

// Empties (when asked), highlights, shows the message with StyleWarning and focuses the field.
void FailField(QLineEdit* field, bool empty, const QString& title, const QString& text,
               MessageService& messages);

} // namespace modErrOps
