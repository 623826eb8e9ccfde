// SPDX-License-Identifier: GPL-3.0-or-later
// The listing of both tables as the Database window shows it, its table model's filter and sort,
// and the deletion of several rows at once.
#include "store/DbTableModel.h"
#include "store/ModelDatabase.h"
#include "store/TableListing.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <cmath>

namespace {

using TableListing::Kind;
using TableListing::Table;

class ListingTest : public ::testing::Test {
protected:
    ListingTest()
    {
        const QString path = dir.filePath(QStringLiteral("db.mdb"));
        dbtest::makeSampleDatabase(path);
        EXPECT_TRUE(db.open(path).ok());
    }
    // The model over the table's listing, in table order.
    void load(DbTableModel& model, Table table)
    {
        auto read = TableListing::Read(db, table);
        ASSERT_TRUE(read.ok()) << read.message().toStdString();
        model.setListing(std::move(read.value()));
    }
    static int column(const DbTableModel& model, const char* heading)
    {
        for (int c = 0; c < model.columnCount(); ++c) {
            if (model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() ==
                QString::fromUtf8(heading))
                return c;
        }
        ADD_FAILURE() << "no column " << heading;
        return 0;
    }
    static int row(const DbTableModel& model, const char* name)
    {
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.name(r) == QLatin1String(name))
                return r;
        }
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    static QStringList shownNames(const DbTableModel& model)
    {
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.name(r);
        return names;
    }

    QTemporaryDir dir;
    ModelDatabase db;
};

// Every stored row in table order; a cell shows the stored value as the dialogs show it, and is
// empty where the chemical's type or biodegradation choice does not use the column.
TEST_F(ListingTest, CellsShowTheValuesEachRowUses)
{
    DbTableModel model;
    load(model, Table::Chemicals);
    EXPECT_EQ(shownNames(model), modDBChemOps::ChemicalNames(db).value());
    struct Case {
        const char* name;
        const char* heading;
        const char* text;
    };
    const Case cases[] = {
        {"Toluene", "Type", "1"},
        {"Toluene", "Molar Mass (g/mol)", "92.14"},
        {"Toluene", "Solubility (g/m\u00B3)", "526"},
        {"Toluene", "Kaw", ""},
        {"Toluene", "Ready Test (%)", "80"},
        {"Toluene", "Half-life, Aeration (h)", ""},
        {"Benzene", "Ready Test (%)", ""},
        {"Benzene", "Half-life, Aeration (h)", "1"},
        {"Chloroform", "Half-life, Aeration (h)", "1E+11"},
        {"Phenanthrene", "Vapour Pressure (Pa)", "0.0161"},
        {"Linear alkylbenzene sulfonate (C12)", "Solubility (g/m\u00B3)", ""},
        {"Linear alkylbenzene sulfonate (C12)", "Kaw", "1E-09"},
        {"Linear alkylbenzene sulfonate (C12)", "Ksw", "3000"},
        {"Carbon tetrachloride", "Ksw", ""},
        {"Carbon tetrachloride", "Kwa", "0.885"},
        {"Trichloroethylene", "Ready Test (%)", "0"},
        {"Toluene", "CAS", "108-88-3"},
        {"Toluene", "Source, half-lives", ""}, // a Ready Test chemical
        {"Benzene", "CAS", "71-43-2"},
        {"Diclofenac", "pKa", "4.15"},
        {"Diclofenac", "Sludge Kd (L/kg)", "16"},
        {"HHCB", "pKa", ""}, // neutral
        {"HHCB", "Sludge Kd (L/kg)", "2400"},
        {"Toluene", "Sludge Kd (L/kg)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.heading);
        EXPECT_EQ(model.text(row(model, c.name), column(model, c.heading)),
                  QString::fromLatin1(c.text));
    }

    // A plant lists its tanks by the types the plant dialog derives from Tank or Lagoon and
    // aeration.
    DbTableModel plants;
    load(plants, Table::Plants);
    const Case plantCases[] = {
        {"Original System", "Tank Types", "Primary, Aeration, Settling"},
        {"Original System", "Influent Flow (m\u00B3/h)", "1000"},
        {"Aerated Lagoon", "Tank Types", "Lagoon - A"},
        {"Facultative Lagoon", "Tank Types", "Lagoon - F"},
        {"Extended Aeration Plant", "Tank Types", "Aeration, Settling"},
        {"Extended Aeration Plant", "Tanks", "2"},
        {"Original System", "pH", ""},
    };
    for (const Case& c : plantCases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.heading);
        EXPECT_EQ(plants.text(row(plants, c.name), column(plants, c.heading)),
                  QString::fromUtf8(c.text));
    }
}

// A small listing made by hand: names with letter case, a number column with a tie and an empty
// cell.
TableListing::Listing smallListing()
{
    TableListing::Listing l;
    l.columns = {{QStringLiteral("Name"), Kind::Text, true},
                 {QStringLiteral("Value"), Kind::Number, false}};
    l.texts = {{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma"),
                QStringLiteral("alphabet")},
               {}};
    l.numbers = {{}, {2, NAN, 1, 2}};
    return l;
}

TEST(DbTableModelTest, FilterNarrowsAndWidensWhateverTheLetterCase)
{
    DbTableModel model;
    model.setListing(smallListing());
    const auto shown = [&model] {
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.name(r);
        return names.join(u',');
    };
    struct Step {
        const char* filter;
        const char* shown;
    };
    // Typing on narrows what is shown; a shorter or other text shows again what it matches.
    const Step steps[] = {{"ALPHA", "Alpha,alphabet"},
                          {"ALPHAB", "alphabet"},
                          {"alphax", ""},
                          {"a", "beta,Alpha,gamma,alphabet"},
                          {"mm", "gamma"},
                          {"", "beta,Alpha,gamma,alphabet"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.filter);
        model.setFilter(QString::fromLatin1(s.filter));
        EXPECT_EQ(shown(), QString::fromLatin1(s.shown));
        EXPECT_EQ(model.totalRows(), 4);
    }
}

TEST(DbTableModelTest, SortKeepsTiesInTableOrderAndEmptyCellsLast)
{
    DbTableModel model;
    model.setListing(smallListing());
    const auto shown = [&model] {
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.name(r);
        return names.join(u',');
    };
    struct Case {
        int column;
        Qt::SortOrder order;
        const char* filter;
        const char* shown;
    };
    const Case cases[] = {
        {1, Qt::AscendingOrder, "", "gamma,beta,alphabet,Alpha"},
        {1, Qt::DescendingOrder, "", "beta,alphabet,gamma,Alpha"},
        {0, Qt::AscendingOrder, "", "Alpha,alphabet,beta,gamma"},
        {0, Qt::DescendingOrder, "", "gamma,beta,alphabet,Alpha"},
        // The filter shows the rows in the sort order.
        {1, Qt::DescendingOrder, "alpha", "alphabet,Alpha"},
        {-1, Qt::AscendingOrder, "", "beta,Alpha,gamma,alphabet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        model.setFilter(QString::fromLatin1(c.filter));
        model.sort(c.column, c.order);
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown));
    }
    // A new listing (after a change) keeps the sort and the filter.
    model.sort(0, Qt::DescendingOrder);
    model.setFilter(QStringLiteral("a"));
    TableListing::Listing changed = smallListing();
    changed.texts[0][0] = QStringLiteral("zeta");
    model.setListing(std::move(changed));
    EXPECT_EQ(shown(), QStringLiteral("zeta,gamma,alphabet,Alpha"));
}

TEST(DbTableModelTest, TabSeparatedTextHasTheHeadingsAndTheShownCells)
{
    DbTableModel model;
    TableListing::Listing l = smallListing();
    l.texts[0][2] = QStringLiteral("with\ttab");
    model.setListing(std::move(l));
    EXPECT_EQ(model.tabSeparated({2, 1}), QStringLiteral("Name\tValue\nwith tab\t1\nAlpha\t\n"));
}

// Several rows go in one step: all of them, or none when one of them cannot go.
TEST_F(ListingTest, DeletingSeveralRowsIsAllOrNothing)
{
    const QStringList before = modDBChemOps::ChemicalNames(db).value();
    const QResult<> missing = modDBChemOps::DeleteChemicals(
        db, {QStringLiteral("Toluene"), QStringLiteral("No such chemical")});
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().contains(QLatin1String("No such chemical")));
    EXPECT_EQ(modDBChemOps::ChemicalNames(db).value(), before);

    ASSERT_TRUE(
        modDBChemOps::DeleteChemicals(db, {QStringLiteral("Toluene"), QStringLiteral("Phenol")})
            .ok());
    QStringList after = before;
    after.removeAll(QStringLiteral("Toluene"));
    after.removeAll(QStringLiteral("Phenol"));
    EXPECT_EQ(modDBChemOps::ChemicalNames(db).value(), after);

    const QStringList plants = modDBTreatOps::SystemNames(db).value();
    for (const char* reference : {"Original System", "ORIGINAL  system"}) {
        const QResult<> refused = modDBTreatOps::DeleteSystems(
            db, {QStringLiteral("Aerated Lagoon"), QString::fromLatin1(reference)});
        EXPECT_FALSE(refused.ok()) << reference;
        EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), plants) << reference;
    }
    ASSERT_TRUE(modDBTreatOps::DeleteSystems(db, {QStringLiteral("Aerated Lagoon")}).ok());
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value().size(), plants.size() - 1);
}

} // namespace
