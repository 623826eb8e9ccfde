// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a measurements file: what a row gives, and each refused row with its line,
// column and reason.
#include "store/MeasurementsFile.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Header = "chemical,plant,sample,influent_g_m3,effluent_g_m3,removal_pct,"
                          "sludge_mg_kg_vss,temperature_C,source\n";

} // namespace

TEST(MeasurementsFile, ReadsConcentrationsOrARemovalAlsoAsASpreadsheetSavesThem)
{
    const MeasurementsFile::Table t = MeasurementsFile::Parse(
        Header + "Toluene,  Original   System ,jan,2,0.5,75.2,40,12,synthetic\n"
                 "Phenol,Original System,feb,,,-20,,,synthetic\n");
    ASSERT_TRUE(t.refusals.isEmpty()) << TableTransfer::RefusalText(t.refusals[0]).toStdString();
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0].plant, QStringLiteral("Original System"));
    EXPECT_DOUBLE_EQ(t.rows[0].removal_pct, 75); // from the concentrations
    EXPECT_EQ(t.rows[0].temperature_C, 12.0);
    EXPECT_EQ(t.rows[0].sludge_mgkgVSS, 40.0);
    EXPECT_DOUBLE_EQ(t.rows[1].removal_pct, -20);
    EXPECT_FALSE(t.rows[1].effluent_gm3);
    EXPECT_EQ(t.rows[1].line, 3);

    const MeasurementsFile::Table semi =
        MeasurementsFile::Parse("chemical;plant;removal_pct\nToluene;Original System;80,5\n");
    ASSERT_TRUE(semi.refusals.isEmpty());
    EXPECT_DOUBLE_EQ(semi.rows[0].removal_pct, 80.5);
}

TEST(MeasurementsFile, RefusedRowsNameTheirLineColumnAndReason)
{
    const struct {
        const char* row;
        const char* column;
        const char* reason; // a part of it
    } cases[] = {
        {" ,Original System,a,,,50,,,", "chemical", "blank"},
        {"Toluene,Original System,a,2,,,,,", "effluent_g_m3", "needs both"},
        {"Toluene,Original System,a,0,1,,,,", "influent_g_m3", "above zero"},
        {"Toluene,Original System,a,,,120,,,", "removal_pct", "from -100 to 100"},
        {"Toluene,Original System,a,2,1,51,,,", "removal_pct", "within 0.5 percentage points"},
        {"Toluene,Original System,a,,,,,,", "", "gives no removal"},
        {"Toluene,Original System,a,,,50,,45,", "temperature_C", "from 0 to 40"},
        {"Toluene,Original System,a,,,fifty,,,", "removal_pct", "not a number"},
        {"Toluene,Original System,a,,,50,-1,,", "sludge_mg_kg_vss", "above zero"},
        {"Toluene,Original System,a,,,50", "", "has 6 fields"},
    };
    for (const auto& c : cases) {
        // A good row first: the refused one is on line 3, and refusing it refuses the file.
        const MeasurementsFile::Table t = MeasurementsFile::Parse(
            Header + "Toluene,Original System,ok,,,50,,,\n" + QByteArray(c.row) + "\n");
        ASSERT_EQ(t.refusals.size(), 1) << c.row;
        EXPECT_EQ(t.refusals[0].line, 3) << c.row;
        EXPECT_EQ(t.refusals[0].column, QLatin1String(c.column)) << c.row;
        EXPECT_TRUE(t.refusals[0].reason.contains(QLatin1String(c.reason)))
            << c.row << ": " << t.refusals[0].reason.toStdString();
    }
    // The header: an unknown column, and chemical and plant required.
    const MeasurementsFile::Table header =
        MeasurementsFile::Parse("chemical,removal,removal_pct\nToluene,1,50\n");
    ASSERT_EQ(header.refusals.size(), 2);
    EXPECT_EQ(header.refusals[0].column, QStringLiteral("removal"));
    EXPECT_EQ(header.refusals[1].column, QStringLiteral("plant"));
    EXPECT_TRUE(header.rows.isEmpty());
    EXPECT_EQ(MeasurementsFile::Parse("").refusals.size(), 1);

    // The summary counts refused rows; a file that cannot be read as a whole refuses no row.
    const std::pair<QByteArray, const char*> summaries[] = {
        {Header + "Toluene,Original System,a,,,120,,,\nToluene,Original System,b,,,-120,,,\n",
         "2 rows refused; nothing was computed."},
        {Header + "Tolu\xFF"
                  "ene,Original System,a,,,50,,,\n",
         "The file was refused; nothing was computed."},
        {Header + "Toluene,Original System,a\"b,,,50,,,\n",
         "The file was refused; nothing was computed."}};
    for (const auto& [file, summary] : summaries) {
        const MeasurementsFile::Table t = MeasurementsFile::Parse(file);
        EXPECT_EQ(MeasurementsFile::RefusalSummary(t.refusals), QLatin1String(summary))
            << file.toStdString();
    }
}
