// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modSpreadsheetText.h"

namespace modSpreadsheetText {

bool StartsLikeFormula(std::string_view text)
{
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string TextCell(std::string_view text)
{
    const bool formula = StartsLikeFormula(text);
    if (!formula && text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string cell;
    cell.reserve(text.size() + 4);
    cell.push_back('"');
    if (formula)
        cell.push_back('\'');
    for (char c : text) {
        if (c == '"')
            cell.push_back('"');
        cell.push_back(c);
    }
    cell.push_back('"');
    return cell;
}

} // namespace modSpreadsheetText
