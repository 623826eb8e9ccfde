// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixture of the plant dialog tests: a state, a message service whose boxes are recorded and
// answered, a temporary database, and a plant dialog whose confirmation windows are handed to
// scripted actions instead of being run.

#include "core/NumberText.h"
#include "plants/PlantTableEntry.h"
#include "plants/frmTreatProp.h"
#include "shell/AppContext.h"
#include "shell/TolvaCheckBox.h"
#include "shell/UiBuilders.h"
#include "store/ModelDatabase.h"
#include "store/modDBTreatOps.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct ShownMessage {
    QString title, text;
    int style = 0;
};

// A window the dialog opened: its object name and, for the confirmation, its title and button.
struct OpenedWindow {
    QString name, title, button, op, plantName;
};

class TreatPropTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    ModelDatabase db;
    std::vector<ShownMessage> shown;
    std::deque<int> answers; // answers of the next message boxes; OK when empty
    std::vector<int> helpTopics;
    std::vector<OpenedWindow> opened;
    std::deque<std::function<void(QDialog&)>> actions; // what to do in the next windows
    DbOutcome confirmed;                               // what the last confirmation did

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QResult<> status = db.open(dir.filePath(QStringLiteral("dbFendra.mdb")));
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
        messages.setResponder([this](const QString& title, const QString& text, int style) {
            shown.push_back({title, text, style});
            if (answers.empty())
                return AnswerOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        context.openHelp = [this](QWidget*, QLabel*) {
            helpTopics.push_back(state.General.HelpTopic);
        };
    }

    std::unique_ptr<frmTreatProp> openDialog()
    {
        auto dialog = std::make_unique<frmTreatProp>(context, db);
        dialog->openWindow = [this](QDialog& window) {
            OpenedWindow seen{window.objectName(), {}, {}, {}, {}};
            if (auto* title = window.findChild<QLabel*>(QStringLiteral("lblTitle")))
                seen.title = title->text();
            if (auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdDB_OK")))
                seen.button = button->text();
            if (auto* op = window.findChild<QLabel*>(QStringLiteral("lblDbOp")))
                seen.op = op->text();
            if (auto* name = window.findChild<QLabel*>(QStringLiteral("lblName")))
                seen.plantName = name->text();
            opened.push_back(seen);
            if (!actions.empty()) {
                auto action = std::move(actions.front());
                actions.pop_front();
                action(window);
            }
            if (auto* confirm = qobject_cast<frmConfirmSystem*>(&window))
                confirmed = confirm->outcome();
            return window.result();
        };
        return dialog;
    }

    void store(const PlantRecord& plant)
    {
        const QResult<> status = modDBTreatOps::AddSystem(db, plant);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
    }

    PlantRecord stored(const QString& name) { return modDBTreatOps::LoadSystem(db, name).value(); }

    // Next window: press the button of that name.
    void thenPress(const char* button)
    {
        actions.push_back([button](QDialog& window) { press(window, button); });
    }
    // Next window (the database message): choose RENAME with this name and press OK.
    void thenRename(const QString& name)
    {
        actions.push_back([name](QDialog& window) {
            window.findChild<QLineEdit*>(QStringLiteral("txtNewNm"))->setText(name);
            press(window, "cmdOK");
        });
    }

    static void press(QWidget& window, const char* button)
    {
        auto* b = window.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    static QLineEdit* edit(QWidget& w, const QString& name)
    {
        auto* e = w.findChild<QLineEdit*>(name);
        EXPECT_NE(e, nullptr) << name.toStdString();
        return e;
    }
    static TolvaCheckBox* box(QWidget& w, const QString& name)
    {
        auto* b = w.findChild<TolvaCheckBox*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    static QComboBox* combo(QWidget& w, const char* name)
    {
        return w.findChild<QComboBox*>(QLatin1String(name));
    }
    static QTabWidget* tabs(QWidget& w) { return w.findChild<QTabWidget*>("sstTanks"); }
    static QString at(const char* name, int i)
    {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
    }

    // Picks a number of tanks from the list, as the user does.
    static void pickTanks(QWidget& w, int n)
    {
        QComboBox* c = combo(w, "cboNumTanks");
        const int index = c->findText(QString::number(n));
        c->setCurrentIndex(index);
        Q_EMIT c->activated(index);
    }
    // Types a number of tanks into the list's text.
    static void typeTanks(QWidget& w, const QString& text)
    {
        QLineEdit* line = combo(w, "cboNumTanks")->lineEdit();
        line->setText(text);
        Q_EMIT line->textEdited(text);
    }
    // Picks a stored plant from the name list.
    static void pickSystem(QWidget& w, const QString& name)
    {
        QComboBox* c = combo(w, "cboSystemName");
        const int index = c->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        c->setCurrentIndex(index);
        Q_EMIT c->activated(index);
    }
    static void setName(QWidget& w, const QString& name)
    {
        combo(w, "cboSystemName")->setEditText(name);
    }

    // A plain tank i with valid values (area 100*(i+1), depth 4, fraction 0.5, outflow 150).
    static void fillTank(QWidget& w, int i)
    {
        edit(w, at("txtArea", i))->setText(QString::number(100 * (i + 1)));
        edit(w, at("txtDepth", i))->setText(QStringLiteral("4"));
        edit(w, at("txtFractBiosolids", i))->setText(QStringLiteral("0.5"));
        edit(w, at("txtOutflow", i))->setText(QStringLiteral("150"));
    }
    // A valid new entry of n plain tanks.
    static void fillPlant(QWidget& w, const QString& name, int n)
    {
        setName(w, name);
        edit(w, QStringLiteral("txtInfluentTotal"))->setText(QStringLiteral("1000"));
        edit(w, QStringLiteral("txtInfluentVSS"))->setText(QStringLiteral("200"));
        edit(w, QStringLiteral("txtMTCLiquid"))->setText(QStringLiteral("0.01"));
        edit(w, QStringLiteral("txtMTCGas"))->setText(QStringLiteral("1"));
        pickTanks(w, n);
        for (int i = 0; i < n; ++i)
            fillTank(w, i);
    }
    // Checks a tank's aeration and gives it a rate.
    static void aerate(QWidget& w, int i, const QString& rate = QStringLiteral("500"))
    {
        box(w, at("chkAerationRate", i))->click();
        edit(w, at("txtAerationRate", i))->setText(rate);
    }
    static void chooseLagoon(QWidget& w, int i)
    {
        w.findChild<QRadioButton*>(at("optTypeLagoon", i))->setChecked(true);
    }

    bool shownTitle(const QString& title) const
    {
        for (const ShownMessage& m : shown)
            if (m.title == title)
                return true;
        return false;
    }
};

// A stored plant of n tanks: plain tanks unless changed by the caller.
inline PlantRecord samplePlant(const std::string& name, int n)
{
    PlantRecord p;
    p.Name = name;
    p.NumberOfTanks = static_cast<std::uint8_t>(n);
    p.InfluentFlow = 1000;
    p.InfluentVSSConc = 200;
    p.MTCLiquid = 0.01f;
    p.MTCGas = 1;
    for (int i = 0; i < n; ++i) {
        TankRecord& t = p.Tanks[i];
        t.Type = i == 0 ? TankPrimary : TankSettling;
        t.Area = 100.0f * (i + 1);
        t.Depth = 4;
        t.BiosolidsFraction = 0.5f;
        t.OutflowVSSConc = 150;
    }
    return p;
}
