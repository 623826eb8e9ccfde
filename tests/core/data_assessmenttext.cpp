// SPDX-License-Identifier: GPL-3.0-or-later
// The assessment figures as the windows, the report and the command line word them, and the
// reading of a typed dilution factor.
#include "core/AssessmentText.h"

#include <gtest/gtest.h>

namespace {

TEST(AssessmentText, FiguresInDisplayFormWithTheirUnitsAndDilution)
{
    // 5 g/h in 1000 m3/h: 0.005 g/m3 = 5 µg/L; 0.5 µg/L at a dilution of 10; 500 mg/kg VSS
    // wasted, 320 of them sorbed to the solids.
    modAssessment::Figures f;
    f.Dilution = 10;
    f.Effluent_gm3 = 0.005;
    f.Effluent_ugL = 5;
    f.SludgeDefined = true;
    f.Sludge_mgkgVSS = 500;
    f.SludgeSolids_mgkgVSS = 320;
    f.Receiving_ugL = 0.5;
    const std::vector<AssessmentText::Row> rows = AssessmentText::Rows(f);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].caption, QStringLiteral("Effluent concentration"));
    EXPECT_EQ(rows[0].value, QStringLiteral("5.00 \u00B5g/L  (5.00E-03 g/m\u00B3)"));
    EXPECT_EQ(rows[1].caption, QStringLiteral("Concentration on the sludge solids"));
    EXPECT_EQ(rows[1].value, QStringLiteral("320 mg/kg VSS"));
    EXPECT_EQ(rows[2].caption,
              QStringLiteral("Concentration in the wasted sludge, solids and liquor"));
    EXPECT_EQ(rows[2].value, QStringLiteral("500 mg/kg VSS"));
    EXPECT_EQ(rows[3].caption, QStringLiteral("Receiving water, dilution 10"));
    EXPECT_EQ(rows[3].value, QStringLiteral("0.500 \u00B5g/L"));

    // A plant that wastes no VSS, a dilution that is not whole, signs of the caller.
    f.SludgeDefined = false;
    f.Dilution = 2.5;
    f.Receiving_ugL = 2;
    const auto other = AssessmentText::Rows(f, {QStringLiteral("3"), QStringLiteral("u")});
    EXPECT_EQ(other[0].value, QStringLiteral("5.00 ug/L  (5.00E-03 g/m3)"));
    EXPECT_EQ(other[1].value, QStringLiteral("none wasted"));
    EXPECT_EQ(other[2].value, QStringLiteral("none wasted"));
    EXPECT_EQ(other[3].caption, QStringLiteral("Receiving water, dilution 2.5"));
}

TEST(AssessmentText, ADilutionIsANumberOfAtLeastOne)
{
    const struct {
        const char* text;
        float read; // 0: refused
        const char* says;
    } cases[] = {
        {"10", 10, ""},
        {"1", 1, ""},
        {" 2.5 ", 2.5f, ""},
        {"1E+3", 1000, ""},
        {"0.999", 0, "\"0.999\" must be at least 1"},
        {"0", 0, "must be at least 1"},
        {"-10", 0, "must be at least 1"},
        {"", 0, "The dilution factor is empty."},
        {"ten", 0, "\"ten\" is not a number."},
        {"10,5", 0, "is not a number."},
        {"1E+39", 0, "is outside 1 to 1E+38."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString problem;
        const std::optional<float> read =
            AssessmentText::ReadDilution(QString::fromLatin1(c.text), problem);
        EXPECT_EQ(read.has_value(), c.read != 0);
        if (read) {
            EXPECT_EQ(*read, c.read);
            EXPECT_TRUE(problem.isEmpty());
        } else {
            EXPECT_TRUE(problem.contains(QString::fromLatin1(c.says))) << problem.toStdString();
        }
    }
}

} // namespace
