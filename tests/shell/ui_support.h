// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A state, message service and application context for window tests: every message box is
// recorded and answered with `answer`, every help request is recorded with its topic.

#include "model/SimulationState.h"
#include "shell/AppContext.h"
#include "shell/MessageService.h"

#include <QString>

#include <vector>

struct ShownMessage {
    QString title;
    QString text;
    int style = 0;
};

struct TestContext {
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    std::vector<ShownMessage> shown;
    std::vector<int> helpTopics;
    int answer = AnswerOK;

    TestContext()
    {
        messages.setResponder([this](const QString& title, const QString& text, int style) {
            shown.push_back({title, text, style});
            return answer;
        });
        context.openHelp = [this](QWidget*, QLabel*) {
            helpTopics.push_back(state.General.HelpTopic);
        };
        state.General.CubedSign = "\u00B3";
    }
};
