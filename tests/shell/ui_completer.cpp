// SPDX-License-Identifier: GPL-3.0-or-later
// The name completer of the properties dialogs: case-insensitive "contains" matches in list
// order, and a pick that acts as a pick from the list.
#include "shell/UiBuilders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList matches(QCompleter* completer, const QString& typed)
{
    completer->setCompletionPrefix(typed);
    QStringList found;
    for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
        found << completer->completionModel()->index(row, 0).data().toString();
    return found;
}

TEST(NameCompleter, ShowsTheNamesThatContainTheTextInAnyCaseAndPickingLoadsOne)
{
    QComboBox names;
    names.setEditable(true);
    names.setInsertPolicy(QComboBox::NoInsert);
    names.addItems({"Toluene", "Benzene", "Ethylbenzene", "1,2-Dichlorobenzene", "Xylene"});
    QCompleter* completer = Ui::addNameCompleter(&names);
    ASSERT_EQ(names.completer(), completer);

    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        {"benz", {"Benzene", "Ethylbenzene", "1,2-Dichlorobenzene"}},
        {"BENZENE", {"Benzene", "Ethylbenzene", "1,2-Dichlorobenzene"}},
        {"ene", {"Toluene", "Benzene", "Ethylbenzene", "1,2-Dichlorobenzene", "Xylene"}},
        {"1,2-", {"1,2-Dichlorobenzene"}},
        {"phenol", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(matches(completer, QString::fromLatin1(c.typed)), c.found);
    }

    // Typing opens the list of matches and leaves the text as typed.
    names.show();
    QApplication::setActiveWindow(&names);
    names.setEditText(QString());
    names.lineEdit()->setFocus();
    QTest::keyClicks(names.lineEdit(), QStringLiteral("xyl"));
    EXPECT_EQ(names.currentText(), QStringLiteral("xyl"));
    EXPECT_TRUE(completer->popup()->isVisible());

    QSignalSpy picked(&names, &QComboBox::activated);
    Q_EMIT completer->activated(QStringLiteral("Ethylbenzene"));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(names.currentIndex(), 2);
    EXPECT_EQ(names.itemText(0), QStringLiteral("Toluene")); // the list keeps its order
}

} // namespace
