// SPDX-License-Identifier: GPL-3.0-or-later
// The offer of the shipped rows that a user's copy of the model database lacks: asked once per
// program version, the rows added only when the user agrees, and never asked for a database the
// user named or one beside the program.
#include "database/ShippedRows.h"
#include "shell/MessageService.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ShippedRowsTest : public ::testing::Test {
protected:
    ShippedRowsTest()
    {
        choice.path = dir.filePath(QStringLiteral("user.mdb"));
        choice.place = AppFolders::DatabasePlace::UserFolder;
        choice.templatePath = dir.filePath(QStringLiteral("shipped.mdb"));
        dbtest::makeSampleDatabase(choice.templatePath);
        dbtest::makeSampleDatabase(choice.path);
        EXPECT_TRUE(db.open(choice.path).ok());
        // The user's copy lacks the last chemical and the last plant of the shipped one.
        const QStringList chemicals = modDBChemOps::ChemicalNames(db).value();
        const QStringList plants = modDBTreatOps::SystemNames(db).value();
        missingChemical = chemicals.back();
        missingPlant = plants.back();
        EXPECT_TRUE(modDBChemOps::DeleteChemical(db, missingChemical).ok());
        EXPECT_TRUE(modDBTreatOps::DeleteSystem(db, missingPlant).ok());
        messages.setResponder([this](const QString& title, const QString& text, int) {
            shown << title + QStringLiteral(": ") + text;
            return answer;
        });
    }
    void offer(const QString& version = QStringLiteral("2.11"))
    {
        ShippedRows::Offer(messages, db, choice, settings, version);
    }
    bool stored(const QString& chemical, const QString& plant)
    {
        return modDBChemOps::ChemicalNames(db).value().contains(chemical) &&
               modDBTreatOps::SystemNames(db).value().contains(plant);
    }

    QTemporaryDir dir;
    AppFolders::DatabaseChoice choice;
    QString settings = dir.filePath(QStringLiteral("settings.ini"));
    ModelDatabase db;
    GeneralValues general;
    MessageService messages{general};
    QStringList shown;
    int answer = AnswerOK;
    QString missingChemical, missingPlant;
};

TEST_F(ShippedRowsTest, AddedWhenTheUserAgreesAndAskedOncePerVersion)
{
    offer();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("1 chemical: ") + missingChemical));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("1 treatment plant: ") + missingPlant));
    EXPECT_EQ(shown[1],
              QStringLiteral("Model Database: 2 rows were added to your model database."));
    EXPECT_TRUE(stored(missingChemical, missingPlant));

    ASSERT_TRUE(modDBChemOps::DeleteChemical(db, missingChemical).ok());
    offer();
    EXPECT_EQ(shown.size(), 2); // this version has made its offer
    offer(QStringLiteral("2.12"));
    EXPECT_EQ(shown.size(), 4);
}

TEST_F(ShippedRowsTest, DeclinedAddsNothingAndIsNotAskedAgain)
{
    answer = AnswerCancel;
    offer();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(modDBChemOps::ChemicalNames(db).value().contains(missingChemical));
    offer();
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(ShippedRowsTest, NotOfferedForADatabaseTheUserChoseOrOneOpenForReading)
{
    for (const AppFolders::DatabasePlace place :
         {AppFolders::DatabasePlace::Given, AppFolders::DatabasePlace::BesideProgram}) {
        choice.place = place;
        offer();
    }
    choice.place = AppFolders::DatabasePlace::UserFolder;
    ModelDatabase reading;
    ASSERT_TRUE(reading.openReadOnly(choice.path).ok());
    ShippedRows::Offer(messages, reading, choice, settings, QStringLiteral("2.11"));
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
