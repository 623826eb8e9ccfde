// SPDX-License-Identifier: GPL-3.0-or-later
// Text cells of the files a spreadsheet opens: a text that a spreadsheet would run as a formula
// is shown as text, every other text is written as comma-separated files write it.

#include "model/modSpreadsheetText.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
    const char* text;
    const char* cell;
};

TEST(SpreadsheetText, FormulaStartsAreWrittenAsQuotedTextAndOtherTextAsItIs)
{
    const CellCase cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+cmd|' /C calc'!A0", "\"'+cmd|' /C calc'!A0\""},
        {"@SUM(1)", "\"'@SUM(1)\""},
        {"-2+3", "\"'-2+3\""},
        {"=1+2", "\"'=1+2\""},
        {"\tTab first", "\"'\tTab first\""},
        {"\rCR first", "\"'\rCR first\""},
        {"=", "\"'=\""},
        // Formula characters later in the text, and other text, as comma-separated text writes it.
        {"Toluene", "Toluene"},
        {"1,4-Dichlorobenzene", "\"1,4-Dichlorobenzene\""},
        {"a=b+c-d@e", "a=b+c-d@e"},
        {" =1", " =1"},
        {"17alpha-Ethinylestradiol", "17alpha-Ethinylestradiol"},
        {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(modSpreadsheetText::TextCell(c.text), c.cell);
    }
}

} // namespace
