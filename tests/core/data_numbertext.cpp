// SPDX-License-Identifier: GPL-3.0-or-later
// Number text forms, the entry grammar and the Windows-1252 encoder.

#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using NumberText::EntryCheck;

TEST(FormatForDisplay, BandsAndRounding)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {-1e11, "-1.00E+11"},
        {-100000.5, "-1.00E+05"},
        {-100000, "-100000"},
        {-100.5, "-101"},
        {-100, "-100"},
        {-99.9, "-99.90"},
        {-12.255, "-12.26"},
        {-0.5, "-0.50"},
        {0, "0"},
        {0.001, "1.00E-03"},
        {0.005, "5.00E-03"},
        {0.009999, "1.00E-02"},
        {0.01, "0.0100"},
        {0.09994, "0.0999"},
        {0.099995, "0.1000"},
        {0.1, "0.100"},
        {0.125, "0.125"},
        {0.9999, "1.000"},
        {1, "1.00"},
        {2.5, "2.50"},
        {9.995, "10.00"},
        {10, "10.0"},
        {12.25, "12.3"},
        {99.95, "100.0"},
        {100, "100"},
        {100.5, "101"},
        {99999, "99999"},
        {99999.5, "100000"},
        {100000, "1.00E+05"},
        {125500, "1.26E+05"},
        {999500, "1.00E+06"},
        {1e11, "1.00E+11"},
        {3.4e38, "3.40E+38"},
        {1.5e-20, "1.50E-20"},
        {1e-300, "1.00E-300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::FormatForDisplay(c.value).toStdString(), c.text) << c.value;
}

TEST(PrintForm, BlanksDigitsAndExponents)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1000, " 1000 "},
        {-2.5f, "-2.5 "},
        {0.5f, " .5 "},
        {-0.5f, "-.5 "},
        {0, " 0 "},
        {2, " 2 "},
        {0.1f, " .1 "},
        {1.0f / 3, " .3333333 "},
        {123.45f, " 123.45 "},
        {1234567, " 1234567 "},
        {12345678, " 1.234568E+07 "},
        {1e7f, " 1E+07 "},
        {1e11f, " 1E+11 "},
        {-3.4028235e38f, "-3.402823E+38 "},
        {0.0001f, " .0001 "},
        {0.00012345f, " .00012345 "},
        {0.00001f, " 1E-05 "},
        {1.5e-5f, " 1.5E-05 "},
        {-1e-10f, "-1E-10 "},
        {9999999.0f, " 9999999 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::PrintForm(c.value).toStdString(), c.text) << c.value;
}

TEST(EntryForm, ShortestPlainText)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {0.01f, "0.01"},
        {1000, "1000"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.33333334"},
        {1234567, "1234567"},
        {12345678, "1.2345678E+07"},
        {1e11f, "1E+11"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {-2.5e-20f, "-2.5E-20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::EntryForm(c.value).toStdString(), c.text) << c.value;
}

TEST(EntryForm, ReadsBackThroughTheEntryGrammar)
{
    // Singles spread over the whole range the entry check accepts.
    for (std::uint32_t bits = 0x00DA'0000u; bits < 0x7E80'0000u; bits += 0x0001'2345u) {
        for (float value : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
            const QString text = NumberText::EntryForm(value);
            double read = 0;
            ASSERT_EQ(NumberText::CheckEntryText(text, InputFields::EntryRule::Any, &read),
                      EntryCheck::Passed)
                << text.toStdString();
            ASSERT_EQ(static_cast<float>(read), value) << text.toStdString();
            ASSERT_EQ(NumberText::ReadEntry(text), value) << text.toStdString();
        }
    }
}

TEST(CheckEntryText, GrammarAndRangeSteps)
{
    enum Flags { None = 0, NoNeg = 1, NoZero = 2, Fraction = 4 };
    const struct {
        const char* text;
        int flags;
        EntryCheck result;
        double value; // when Passed
    } cases[] = {
        {"", None, EntryCheck::Empty, 0},
        {"   ", None, EntryCheck::NotANumber, 0},
        {"abc", None, EntryCheck::NotANumber, 0},
        {"12a", None, EntryCheck::NotANumber, 0},
        {"1.2.3", None, EntryCheck::NotANumber, 0},
        {".", None, EntryCheck::NotANumber, 0},
        {"-", None, EntryCheck::NotANumber, 0},
        {"1e", None, EntryCheck::NotANumber, 0},
        {"1e+", None, EntryCheck::NotANumber, 0},
        {"e5", None, EntryCheck::NotANumber, 0},
        {"1e5.5", None, EntryCheck::NotANumber, 0},
        {"1,5", None, EntryCheck::NotANumber, 0},
        {"1 5", None, EntryCheck::NotANumber, 0},
        {"- 5", None, EntryCheck::NotANumber, 0},
        {"--5", None, EntryCheck::NotANumber, 0},
        {"0x10", None, EntryCheck::NotANumber, 0},
        {"inf", None, EntryCheck::NotANumber, 0},
        {"  12.5  ", None, EntryCheck::Passed, 12.5},
        {"+3", None, EntryCheck::Passed, 3},
        {"5.", None, EntryCheck::Passed, 5},
        {".5", None, EntryCheck::Passed, 0.5},
        {"-.5e1", None, EntryCheck::Passed, -5},
        {"1E+11", None, EntryCheck::Passed, 1e11},
        {"2.5e-3", None, EntryCheck::Passed, 0.0025},
        {"1e38", None, EntryCheck::Passed, 1e38},
        {"1e-38", None, EntryCheck::Passed, 1e-38},
        {"-1e38", None, EntryCheck::Passed, -1e38},
        {"1e39", None, EntryCheck::OutOfRange, 0},
        {"1e-39", None, EntryCheck::OutOfRange, 0},
        {"-1e39", NoNeg, EntryCheck::OutOfRange, 0},
        {"1e400", None, EntryCheck::Overflow, 0},
        {"-1e400", NoNeg, EntryCheck::Overflow, 0},
        {"1e-400", None, EntryCheck::OutOfRange, 0},
        {"0e400", NoZero, EntryCheck::Zero, 0},
        {"0", NoNeg, EntryCheck::Passed, 0},
        {"0", NoZero, EntryCheck::Zero, 0},
        {"0.000", NoNeg | NoZero, EntryCheck::Zero, 0},
        {"-2", NoNeg, EntryCheck::Negative, 0},
        {"-2", NoZero, EntryCheck::Passed, -2},
        {"-0.5", NoNeg | Fraction, EntryCheck::Negative, 0},
        {"-0.5", Fraction, EntryCheck::NotFraction, 0},
        {"1.5", Fraction, EntryCheck::NotFraction, 0},
        {"1", Fraction, EntryCheck::Passed, 1},
        {"0", NoZero | Fraction, EntryCheck::Zero, 0},
    };
    for (const auto& c : cases) {
        double value = -999;
        const EntryCheck result = NumberText::CheckEntryText(
            QString::fromLatin1(c.text),
            InputFields::EntrySwitches{(c.flags & NoNeg) != 0, (c.flags & NoZero) != 0,
                                       (c.flags & Fraction) != 0},
            &value);
        EXPECT_EQ(result, c.result) << '"' << c.text << '"';
        if (c.result == EntryCheck::Passed)
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        else
            EXPECT_EQ(value, -999) << "value written on failure for \"" << c.text << '"';
    }
}

TEST(CheckEntryText, NonAsciiDigitsAreNotNumbers)
{
    EXPECT_EQ(NumberText::CheckEntryText(u"\u0661\u0662", InputFields::EntryRule::Any),
              EntryCheck::NotANumber);
    EXPECT_EQ(NumberText::CheckEntryText(u"\uFF11", InputFields::EntryRule::Any),
              EntryCheck::NotANumber);
    EXPECT_EQ(NumberText::ReadEntry(u"abc"), 0.0f);
}

TEST(ToWindows1252, CodePageAndReplacement)
{
    const struct {
        const char16_t* text;
        QByteArray bytes;
    } cases[] = {
        {u"abc, 1\r\n", QByteArray("abc, 1\r\n")},
        {u"\u00B0C m\u00B2 m\u00B3 \u00B5", QByteArray("\xB0"
                                                       "C m\xB2 m\xB3 \xB5")},
        {u"\u00E9\u00FF\u00A0", QByteArray("\xE9\xFF\xA0")},
        {u"\u20AC\u201A\u2122\u0178\u017E", QByteArray("\x80\x82\x99\x9F\x9E")},
        {u"\u2018q\u2019 \u201Cq\u201D \u2013\u2014\u2026",
         QByteArray("\x91q\x92 \x93q\x94 \x96\x97\x85")},
        {u"\u0081\u008D\u008F\u0090\u009D", QByteArray("\x81\x8D\x8F\x90\x9D")},
        {u"\u0080\u0100\u4E2D", QByteArray("???")},
        {u"a\U0001F600b", QByteArray("a?b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::ToWindows1252(QStringView(c.text)), c.bytes)
            << QString::fromUtf16(c.text).toStdString();
}
