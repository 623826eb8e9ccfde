// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer: looks up state.General.HelpTopic, opens the large (frmView) or small
// (frmViewSmall) viewer modally with the topic's title and help file, and hands the caller's
// title strip over (grey while the viewer shows, teal again when it closes) for the topics
// that do so.

#include <QString>

class QLabel;
class QWidget;
struct AppContext;

namespace HelpViewer {

struct Topic {
    int number = 0;
    bool large = true;      // frmView; otherwise frmViewSmall
    bool printable = false; // Print button (topic 20 only)
    bool greysCaller = false;
    QString title; // "Error" for an unknown topic
    QString file;  // file name in HelpFiles, empty for an unknown topic
};

// The row of the topic table; an unknown topic gives the title "Error" and no file.
Topic lookup(int topic);

// The default AppContext::openHelp.
void show(AppContext& context, QWidget* parent, QLabel* callerTitle);

} // namespace HelpViewer
