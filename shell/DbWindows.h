// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a properties dialog runs its database windows: each opens over the dialog through the
// dialog's opener, with the help topic given for it, while the dialog's title strip is grey.

#include "shell/DbDialogs.h"

#include <QString>

class DbTableEntry;
class QLabel;
class QWidget;
struct AppContext;

class DbWindows {
public:
    struct HelpTopics {
        int message;      // the database message
        int confirmation; // the confirmation
    };

    // open: the dialog's opener (tests replace it); owner and ownerTitle: the dialog and its
    // title strip.
    DbWindows(AppContext& context, const WindowOpener& open, QWidget* owner, QLabel* ownerTitle,
              HelpTopics topics);

    // The confirmation of action for entry; newName is the name typed for DbAction::Rename.
    DbOutcome confirm(DbTableEntry& entry, DbAction action, const QString& newName = QString(),
                      QWidget* parent = nullptr) const;
    // The database message for an entry whose name is stored with other values; it leads to the
    // confirmation of the user's choice.
    DbOutcome changeOrRename(DbTableEntry& entry) const;

private:
    AppContext& m_context;
    const WindowOpener& m_open;
    QWidget* m_owner;
    QLabel* m_ownerTitle;
    HelpTopics m_topics;
};
