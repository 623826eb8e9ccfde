// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text cells of the files meant to be opened in a spreadsheet (the simulation file, the batch and
// screening files, the uncertainty files). A spreadsheet takes a cell that starts with "=", "+",
// "-", "@", a tab or a carriage return for a formula and runs it; such a text is written with a
// leading apostrophe, inside quotes, so the spreadsheet shows it as text. Numbers are written by
// their own routines and never pass through here. The table export stays verbatim: the import
// reads it back exactly.

#include <string>
#include <string_view>

namespace modSpreadsheetText {

// True when a spreadsheet would read text as a formula.
bool StartsLikeFormula(std::string_view text);

// The comma-separated cell of a text: in double quotes (inner quotes doubled) when it holds a
// comma, a quote, a CR or an LF, or when it starts like a formula, and then after an apostrophe;
// as it is otherwise.
std::string TextCell(std::string_view text);

} // namespace modSpreadsheetText
