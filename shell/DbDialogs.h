// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the chemical and the plant dialogs share about their database windows: the database
// actions a confirmation carries out, the texts that name a table's windows and actions, the
// outcome a confirmation hands back to its properties dialog, and the opener through which
// windows over a properties dialog run.

#include <QDialog>

#include <functional>
#include <span>

// The action a confirmation carries out on the table of its properties dialog.
enum class DbAction {
    Add,                  // store the entry as a new row
    Rename,               // store the entry as a new row under the name typed in the message
    Change,               // replace the values of the stored row of the entry's name
    DeleteFromDatabase,   // remove the stored row of the entry's name
    DeleteFromSimulation, // the entry is not stored: it only leaves the dialog
    ReturnOriginal,       // drop the entry's changes and show the stored row again
};

// The texts a confirmation shows for one action.
struct ActionCaptions {
    DbAction action;
    const char* title;  // the window title and the title strip
    const char* intro;  // what the action will do
    const char* check;  // what the user is asked to do
    const char* button; // the confirming button
};

// What names the database windows of one table: their object names (the controls' historic
// names, by which tests and the window frames find them), the texts of the database message and
// the captions of each action the confirmation offers.
struct DbWindowTexts {
    const char* messageName;  // object name of the database message
    const char* messageTitle; // its window title and title strip
    const char* messageText;  // why the message opened
    const char* renameOption; // the caption of its RENAME choice
    const char* confirmName;  // object name of the confirmation
    const char* introName;    // object names of the confirmation's texts and icon
    const char* checkName;
    const char* iconName;
    std::span<const ActionCaptions> captions; // the last row stands for any other action
};

// The captions of action among the table's.
inline const ActionCaptions& captionsFor(const DbWindowTexts& texts, DbAction action)
{
    for (const ActionCaptions& row : texts.captions)
        if (row.action == action)
            return row;
    return texts.captions.back();
}

// What a confirmation did, for the properties dialog to act on once it has closed.
struct DbOutcome {
    bool done = false;        // the confirmed action was carried out
    bool refreshList = false; // the name list is read again from the table
    bool clearEntry = false;  // the entry leaves the dialog (it was deleted from the simulation)
};

// Runs a window (a confirmation, a database message) over a properties dialog modally and
// returns its result. Tests replace a dialog's opener to act on the window instead.
using WindowOpener = std::function<int(QDialog&)>;
inline int execWindow(QDialog& window)
{
    return window.exec();
}
