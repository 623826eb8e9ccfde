// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules every chemical and plant name follows, whoever stores it (the properties dialogs, the
// table import): the form a name is stored in, when two names are the same name, and when a name
// is refused.
//
// A name is stored tidy: without white space at either end, with every inner run of white
// space as one space and without the characters that show as nothing (zero-width spaces and
// joiners, soft hyphens, word joiners, variation selectors and the rest of Unicode's
// default-ignorable characters). Two names are the same name when their tidy forms agree after
// Unicode compatibility folding (NFKC) and case folding, so "Toluene", " toluene",
// "ＴＯＬＵＥＮＥ" and "Toluene" with a zero-width space are one chemical. A name that is not the
// same name as a stored one but reads like it, because letters of the Cyrillic, Greek, Armenian
// or Cherokee alphabet stand in for Latin ones ("Оriginal System" with a Cyrillic О), is
// refused, so the lists never show two entries that read alike. A name holding a character
// that changes the direction of the text, or another formatting character, is refused.

#include "core/QResult.h"

#include <QString>

namespace NameRules {

// The stored form of a typed name: trimmed, inner white space runs collapsed to one space, the
// characters that show as nothing dropped (but those that change the text's direction kept, for
// Check to refuse).
QString Tidy(const QString& name);

// The key under which names are the same name: the tidy form, NFKC, case folded.
QString Key(const QString& name);

// The key with Cyrillic, Greek, Armenian and Cherokee letters that look like Latin ones read as
// those Latin letters.
// Two names with equal look-alike keys but different keys read alike.
QString LookAlikeKey(const QString& name);

// Whether the name can be stored, or the sentence that says why not. The name must already be
// tidy. Refused: a blank name, a name with control characters (NUL, tabs, line breaks), with
// characters that change the direction of the text (bidirectional controls) or other
// formatting characters, and a name longer than the table's text column.
QResult<> Check(const QString& name);

// True when a and b are different names that read alike.
bool ReadsLike(const QString& a, const QString& b);

// The sentence refusing name because it reads like the stored name stored.
QString ReadsLikeSentence(const QString& name, const QString& stored);

// The name for showing in a list or a message: control characters, characters that show as
// nothing and formatting characters written as "\u0009", "\u200b" and so on, so a damaged or
// foreign name stays visible as it is stored.
QString Shown(const QString& name);

} // namespace NameRules
