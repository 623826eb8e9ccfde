// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NameRules.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(NameRules, TidyTrimsAndCollapsesWhiteSpaceButKeepsControlCharacters)
{
    EXPECT_EQ(NameRules::Tidy(u("  Aerated \xC2\xA0  Lagoon ")), u("Aerated Lagoon"));
    // What shows as nothing goes, also between spaces; direction changes stay for the check.
    EXPECT_EQ(NameRules::Tidy(u("Aerated \xE2\x80\x8B Lagoon\xEF\xBB\xBF")), u("Aerated Lagoon"));
    EXPECT_EQ(NameRules::Tidy(u("Lagoon\xE2\x80\xAE")), u("Lagoon\xE2\x80\xAE"));
    EXPECT_EQ(NameRules::Tidy(u("a\tb")), u("a\tb")); // refused later, never silently a space
    EXPECT_EQ(NameRules::Tidy(u("   ")), QString());
}

TEST(NameRules, SameNameAndLookAlikeKeys)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
        bool readsLike;
    };
    const Case cases[] = {
        {"Toluene", " TOLUENE ", true, false},
        {"Toluene", "\xEF\xBC\xB4oluene", true, false}, // fullwidth T
        {"\xE2\x84\xAB"
         "ngstr\xC3\xB6m",
         "\xC3\x85ngstr\xC3\xB6m", true, false}, // Angstrom sign
        {"Original System",
         "\xD0\x9E"
         "riginal System",
         false, true}, // Cyrillic O
        {"Kepone",
         "\xCE\x9A"
         "epone",
         false, true},                                   // Greek Kappa
        {"Toluene", "Toluene\xE2\x80\x8B", true, false}, // zero-width space
        {"Toluene", "Tol\xC2\xADuene", true, false},     // soft hyphen
        {"Toluene", "Tol\xE2\x81\xA0uene", true, false}, // word joiner
        {"Toluene", "To\xCD\x8Fluene", true, false},     // combining grapheme joiner
        {"Toluene",
         "Tolu\xEF\xB8\x8F"
         "ene",
         true, false},                                               // variation selector
        {"Original System", "Original Sys\xC2\xADtem", true, false}, // soft hyphen
        {"Toluene",
         "T\xD6\x85"
         "luene",
         false, true}, // Armenian small oh
        {"Original System",
         "Original Sy\xD5\x8D"
         "tem",
         false, false}, // Armenian capital seh is a U, not an s
        {"Toluene",
         "\xE1\x8E\xA2"
         "oluene",
         false, true}, // Cherokee Ꭲ
        {"Toluene",
         "\xEA\xAD\xB2"
         "oluene",
         false, true}, // Cherokee small ꭲ
        {"Styrene",
         "\xCE\x9F"
         "riginal",
         false, false},
        {"Benzene", "Benzol", false, false},
        {"\xD0\x91\xD0\xB5\xD0\xBD\xD0\xB7\xD0\xBE\xD0\xBB", "Benzol", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(NameRules::Key(u(c.a)) == NameRules::Key(u(c.b)), c.same);
        EXPECT_EQ(NameRules::ReadsLike(u(c.a), u(c.b)), c.readsLike);
    }

    // Printable ASCII names take a shorter way to their keys: the keys must be the same as the
    // general way's (tidy, NFKC, case folded), for every such character and for names that are
    // not tidy yet.
    QString ascii;
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        ascii += QChar(c);
    const std::pair<QString, QString> keys[] = {
        {ascii, ascii.normalized(QString::NormalizationForm_KC).toCaseFolded()},
        {QStringLiteral("Aa Zz"), QStringLiteral("aa zz")},
        {QStringLiteral(" Aa  Zz "), QStringLiteral("aa zz")},
    };
    for (const auto& [name, key] : keys) {
        EXPECT_EQ(NameRules::Key(name), key);
        EXPECT_EQ(NameRules::LookAlikeKey(name), key);
    }
}

TEST(NameRules, ProblemsAndShownForm)
{
    EXPECT_TRUE(NameRules::Check(u("Toluene")).message().isEmpty());
    EXPECT_TRUE(NameRules::Check(QString(255, QLatin1Char('x'))).message().isEmpty());
    EXPECT_FALSE(NameRules::Check(QString(256, QLatin1Char('x'))).message().isEmpty());
    EXPECT_FALSE(NameRules::Check(u(" ")).message().isEmpty());
    const QString withNul = u("To") + QChar(0) + u("luene");
    EXPECT_TRUE(NameRules::Check(withNul).message().contains(u("control character")));
    EXPECT_EQ(NameRules::Shown(withNul), u("To\\u0000luene"));
    EXPECT_EQ(NameRules::Shown(u("a\tb\r\n")), u("a\\u0009b\\u000d\\u000a"));

    // Characters that change the direction of the text, and other formatting characters, are
    // refused by their code, and shown by it.
    const std::pair<const char*, const char*> refused[] = {
        {"Original System\xE2\x80\xAE", "direction of the text (U+202E)"}, // right-to-left override
        {"Toluene\xE2\x80\x8E", "direction of the text (U+200E)"},         // left-to-right mark
        {"Toluene\xE2\x81\xA6", "direction of the text (U+2066)"},         // isolate
        {"Toluene\xD8\x9C", "direction of the text (U+061C)"},             // Arabic letter mark
        {"\xD8\x80"
         "123",
         "formatting character (U+0600)"}, // Arabic number sign
    };
    for (const auto& [name, reason] : refused) {
        SCOPED_TRACE(name);
        const QString message = NameRules::Check(u(name)).message();
        EXPECT_TRUE(message.contains(u(reason))) << message.toStdString();
        for (const QChar c : message)
            EXPECT_NE(c.category(), QChar::Other_Format) << "shown by its code";
    }
    EXPECT_EQ(NameRules::Shown(u("Lagoon\xE2\x80\xAE\xE2\x80\x8B")), u("Lagoon\\u202e\\u200b"));
}

} // namespace
