// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FieldCheck.h"
#include "shell/UiBuilders.h"
#include "tests/shell/ui_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CheckCase {
    const char* name;
    const char* text;
    InputFields::EntryRule rule;
    const char* title; // "" = passes
    bool pointNote;    // the message says that the decimal sign is a point
};

// The entry, its rules and the expected refusal, e.g. `"-0.5" noNegative fraction -> Negative
// Value Detected`.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    const InputFields::EntrySwitches s = InputFields::SwitchesOf(c.rule);
    *os << '"' << c.text << '"' << (s.noNegative ? " noNegative" : "")
        << (s.noZero ? " noZero" : "") << (s.fractionOnly ? " fraction" : "") << " -> "
        << (*c.title ? c.title : "passes");
}

class FieldCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FieldCheckTest, RefusesWithMessageHighlightAndFocus)
{
    const CheckCase& c = GetParam();
    TestContext t;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(other);
    layout->addWidget(field);
    window.show();
    other->setFocus();
    field->setText(QString::fromUtf8(c.text));

    const bool failed = !modErrOps::CheckNumericField(field, c.rule, t.messages);
    const bool shouldFail = *c.title != '\0';
    ASSERT_EQ(failed, shouldFail);
    if (!shouldFail) {
        EXPECT_TRUE(t.shown.empty());
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(Ui::fieldLook(field), Ui::FieldLook::Normal);
        EXPECT_EQ(window.focusWidget(), other);
        return;
    }
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(t.shown[0].style, StyleCodeWarning);
    const QString note = t.messages.catalogue().MsgDecimalPoint;
    EXPECT_EQ(t.shown[0].text.endsWith(QStringLiteral("\r\n") + note), c.pointNote);
    // The refused text stays, selected, so the user sees what was refused.
    EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(field->selectedText(), QString::fromUtf8(c.text));
    EXPECT_EQ(Ui::fieldLook(field), Ui::FieldLook::Highlighted);
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(0, 192, 192));
    EXPECT_EQ(window.focusWidget(), field);

    // The highlight goes with the next change of the text.
    field->setText(QStringLiteral("5"));
    EXPECT_EQ(Ui::fieldLook(field), Ui::FieldLook::Normal);
    EXPECT_NE(field->palette().color(QPalette::Base), QColor(0, 192, 192));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FieldCheckTest,
    ::testing::Values(
        CheckCase{"Empty", "", InputFields::EntryRule::Any, "Incomplete Field", false},
        CheckCase{"Letters", "abc", InputFields::EntryRule::Any, "Non-Numeric Value.", false},
        CheckCase{"TwoPoints", "1.2.3", InputFields::EntryRule::Any, "Non-Numeric Value.", false},
        CheckCase{"CommaDecimal", "0,01", InputFields::EntryRule::PositiveFraction,
                  "Non-Numeric Value.", true},
        CheckCase{"CommaThousands", "1,000.5", InputFields::EntryRule::Any, "Non-Numeric Value.",
                  true},
        CheckCase{"BeyondDouble", "1e400", InputFields::EntryRule::Any, "Outside Reasonable Bounds",
                  false},
        CheckCase{"AboveSingle", "1e39", InputFields::EntryRule::Any, "Outside Reasonable Bounds",
                  false},
        CheckCase{"BelowSingle", "1e-39", InputFields::EntryRule::Any, "Outside Reasonable Bounds",
                  false},
        CheckCase{"LargestSingle", "1e38", InputFields::EntryRule::Any, "", false},
        CheckCase{"NegativeRefused", "-0.5", InputFields::EntryRule::Fraction,
                  "Negative Value Detected", false},
        CheckCase{"NegativeMolarMass", "-5", InputFields::EntryRule::Positive,
                  "Negative Value Detected", false},
        CheckCase{"ZeroAllowed", "0", InputFields::EntryRule::NonNegative, "", false},
        CheckCase{"ZeroRefused", "0", InputFields::EntryRule::Positive, "Zero Not Permitted",
                  false},
        CheckCase{"AboveOne", "1.5", InputFields::EntryRule::Fraction, "Non-Fraction Value.",
                  false},
        CheckCase{"FractionWithBlanks", " 0.25 ", InputFields::EntryRule::PositiveFraction, "",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The number grammar does not follow the user's locale: under a comma-decimal locale a point is
// still the decimal sign, and a comma is refused with the note that says so.
TEST(FieldCheckLocale, APointIsTheDecimalSignUnderEveryLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestContext t;
    QLineEdit field;
    field.setText(QStringLiteral("0.01"));
    EXPECT_TRUE(
        modErrOps::CheckNumericField(&field, InputFields::EntryRule::PositiveFraction, t.messages));
    field.setText(QStringLiteral("0,01"));
    EXPECT_FALSE(
        modErrOps::CheckNumericField(&field, InputFields::EntryRule::PositiveFraction, t.messages));
    QLocale::setDefault(before);
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_TRUE(t.shown[0].text.contains(t.messages.catalogue().MsgDecimalPoint));
    EXPECT_EQ(field.text(), QStringLiteral("0,01"));
}

TEST(FieldLook, DisabledAndNormalBackgrounds)
{
    QLineEdit field;
    Ui::setFieldLook(&field, Ui::FieldLook::Disabled);
    EXPECT_EQ(field.palette().color(QPalette::Base),
              QApplication::palette(&field).color(QPalette::Button));
    field.setText(QStringLiteral("x")); // only a highlight goes by itself
    EXPECT_EQ(Ui::fieldLook(&field), Ui::FieldLook::Disabled);
    Ui::setFieldLook(&field, Ui::FieldLook::Normal);
    EXPECT_EQ(field.palette().color(QPalette::Base),
              QApplication::palette(&field).color(QPalette::Base));
}

} // namespace
