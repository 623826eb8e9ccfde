#pragma once
// What the chemical and the plant dialogs share about their database windows: the texts of the
// pending database action (GeneralValues::PendingDbAction), the outcome a confirmation hands back
// to its properties dialog, and the opener through which windows over a properties dialog run.

#include <QDialog>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

// The texts GeneralValues::PendingDbAction holds while a database window is open.
namespace PendingAction {
inline constexpr std::string_view Add = "ADD";
inline constexpr std::string_view Save = "SAVE";
inline constexpr std::string_view ChangeChemical = "Change Chemical";
inline constexpr std::string_view RenameChemical = "Rename Chemical";
inline constexpr std::string_view ChangeSystem = "Change System";
inline constexpr std::string_view RenameSystem = "Rename System";
inline constexpr std::string_view DeleteFromDatabase = "Delete from Database";
inline constexpr std::string_view DeleteFromSimulation = "Delete from Simulation";
inline constexpr std::string_view ReturnOriginal = "Delete Changes - Return Original";
// Set when a confirmed action was carried out: the properties dialog shows the table afresh.
inline constexpr std::string_view RefreshForm = "Refresh Form";
} // namespace PendingAction

// The texts a confirmation shows for one pending action.
struct ActionCaptions {
    std::string_view action;
    const char* title;  // the window title and the title strip
    const char* intro;  // what the action will do
    const char* check;  // what the user is asked to do
    const char* button; // the confirming button
};

// The row of action in table; the last row stands for any other action.
template <std::size_t N>
const ActionCaptions& captionsFor(const std::array<ActionCaptions, N>& table,
                                  std::string_view action)
{
    for (const ActionCaptions& captions : table)
        if (captions.action == action)
            return captions;
    return table.back();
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
