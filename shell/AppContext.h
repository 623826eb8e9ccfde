// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every window is given: the simulation state, the message service, the application
// folder and the help opener. Created once in main() or by a test.

#include "model/SimulationState.h"
#include "shell/MessageService.h"

#include <QString>

#include <functional>

class QLabel;
class QWidget;

struct AppContext {
    SimulationState& state;
    MessageService& messages;
    QString appDir; // holds DataFiles/, HelpFiles/ and Images/ (see AppFolders::dataFolder)

    // Opens the help viewer for state.General.HelpTopic over parent. callerTitle is the title
    // strip of the calling dialog, greyed while the viewer shows for the topics that do so.
    // Tests replace it to record the topic.
    std::function<void(QWidget* parent, QLabel* callerTitle)> openHelp;

    // The sentence naming the model database in use, shown in the About box.
    QString databaseInUse = {};
    // The user's settings file, which keeps the folder of the last file chosen across runs; ""
    // keeps it for this run only (tests).
    QString settingsFile = {};

    // Sets HelpTopic and opens help.
    void help(int topic, QWidget* parent, QLabel* callerTitle = nullptr)
    {
        state.General.HelpTopic = topic;
        if (openHelp)
            openHelp(parent, callerTitle);
    }

    QString imagePath(const QString& file) const { return appDir + "/Images/" + file; }
    QString helpPath(const QString& file) const { return appDir + "/HelpFiles/" + file; }
};
