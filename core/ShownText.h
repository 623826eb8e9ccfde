// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts from a file or the model database as a terminal or a message shows them: a character
// that would act instead of showing (a terminal's escape sequences, a line break inside a name,
// a change of the text's direction) or that shows as nothing is written as an escape, so that a
// name, a key or a cell reads as it is stored and never retitles, clears or reorders what is
// around it.

#include <QString>

namespace ShownText {

// The text on one line: a line feed, carriage return and tab as \n, \r and \t, every other
// control character (C0, DEL, C1) as \xHH, the Unicode line and paragraph separators, the
// characters that change the text's direction and the other formatting or invisible characters
// as \uHHHH. A text without any of these is returned as it is.
QString OneLine(const QString& text);

// OneLine for a text of several lines: its line feeds (and carriage returns before them) stay.
QString Lines(const QString& text);

} // namespace ShownText
