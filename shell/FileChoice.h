// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file dialogs of the program share: the file name proposed for a simulation, the
// folder a file dialog starts in (the folder of the last file chosen, also in an earlier run,
// else the user's documents folder, never the program's own), the ".csv" rule of simulation
// files and the line that tells the user where a file went.

#include <QString>

#include <string>

struct AppContext;
class QWidget;

namespace FileChoice {

// Longest file name, in bytes of UTF-8, that the usual file systems accept.
inline constexpr int MaxFileNameBytes = 255;

// The simulation identifier with the characters a file name cannot hold replaced by "_",
// followed by "." and suffix; "default_filename" stands for an empty or blank identifier. A long
// identifier is cut so that the whole name stays within MaxFileNameBytes.
QString proposedName(const std::string& simId, const QString& suffix);

// A simulation file's path: ".csv" in any letter case counts as the extension; any other name
// gets ".csv" added ("run.txt" becomes "run.txt.csv", "run." becomes "run.csv").
QString withCsvExtension(const QString& path);

// The folder a file dialog starts in: the last folder chosen while it still exists (this run's,
// else the one the settings file kept from an earlier run), else the user's documents folder,
// else the home folder.
QString startFolder(const AppContext& context);
// Remembers the folder of a chosen file for the next file dialog, in this run and in the
// settings file for the next runs.
void rememberFolder(AppContext& context, const QString& filePath);

// Shows text (such as "Simulation data written to /home/a/Run 1.csv") in the status line of the
// main window that holds from, with the path in native form.
void announce(QWidget* from, const QString& text);
// The status line text of that main window; empty when there is none.
QString announced(const QWidget* from);

} // namespace FileChoice
