// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry check of every numeric field: on failure the field keeps its text, selected, and is
// highlighted, named in a warning box and given the focus.

#include "model/EntryRule.h"

class MessageService;
class QString;
class QLineEdit;
class QComboBox;

namespace modErrOps {

// Whether the field's text passes the entry check under the rule's sign switches
// (InputFields::SwitchesOf); on failure the field keeps its text, selected, and is highlighted,
// named in a warning box and given the focus. A text with a comma is told that the decimal sign
// is a point.
bool CheckNumericField(QLineEdit* field, InputFields::EntryRule rule, MessageService& messages);

// Empties (when asked), highlights, shows the message with StyleWarning, focuses the field and
// selects what it still holds.
void FailField(QLineEdit* field, bool empty, const QString& title, const QString& text,
               MessageService& messages);

// The name check that follows the blank check of Save and OK in the properties dialogs: the name
// field is given the name's stored form (NameRules::Tidy: trimmed, white space runs collapsed);
// a name NameRules refuses (control characters, too long) fails like a refused number and
// returns false.
bool TidyNameField(QComboBox* names, MessageService& messages);

} // namespace modErrOps
