// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ShownText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, ControlAndInvisibleCharactersAreWrittenAsEscapes)
{
    const struct {
        QString text, oneLine, lines;
    } cases[] = {
        {QStringLiteral("Toluene"), QStringLiteral("Toluene"), QStringLiteral("Toluene")},
        {QStringLiteral("\x1b]0;PWNED\x07\x1b[2J"), QStringLiteral("\\x1b]0;PWNED\\x07\\x1b[2J"),
         QStringLiteral("\\x1b]0;PWNED\\x07\\x1b[2J")},
        {QStringLiteral("a\tb\r\nc\nd"), QStringLiteral("a\\tb\\r\\nc\\nd"),
         QStringLiteral("a\\tb\nc\nd")},
        {QStringLiteral("del\x7f c1\u009b"), QStringLiteral("del\\x7f c1\\x9b"),
         QStringLiteral("del\\x7f c1\\x9b")},
        {QStringLiteral("System\u202e\u200b\u00ad"), QStringLiteral("System\\u202e\\u200b\\u00ad"),
         QStringLiteral("System\\u202e\\u200b\\u00ad")},
        {QStringLiteral("line\u2028end"), QStringLiteral("line\\u2028end"),
         QStringLiteral("line\\u2028end")},
        {QStringLiteral("\u00B5g/m\u00B3 \u0422\u043E\u043B\u0443\u043E\u043B \U0001F600"),
         QStringLiteral("\u00B5g/m\u00B3 \u0422\u043E\u043B\u0443\u043E\u043B \U0001F600"),
         QStringLiteral("\u00B5g/m\u00B3 \u0422\u043E\u043B\u0443\u043E\u043B \U0001F600")},
        {QString::fromUcs4(U"tag\U000E0041"), QStringLiteral("tag\\ue0041"),
         QStringLiteral("tag\\ue0041")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ShownText::OneLine(c.text), c.oneLine);
        EXPECT_EQ(ShownText::Lines(c.text), c.lines);
    }
}

} // namespace
