// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the programs find their files. Run from the build folder (or a portable copy) the help
// texts, pictures and the model database stand beside the program; installed, they are in the
// prefix's share/fendra folder, and the user's own model database lives in their data folder,
// copied from the shipped one on first start.

#include "core/QResult.h"

#include <QString>

#include <functional>

namespace AppFolders {

// Where the model database in use comes from.
enum class DatabasePlace {
    Given,         // named on the command line
    BesideProgram, // DataFiles/dbFendra.mdb beside the program, writable
    UserFolder     // the user's data folder, created from the shipped template
};

struct DatabaseChoice {
    QString path; // the model database to open
    DatabasePlace place = DatabasePlace::Given;
    QString templatePath; // the shipped database a missing user copy is made from
};

// The folder holding HelpFiles/, Images/ and DataFiles/: the program's own folder when HelpFiles/
// stands beside it, else the installed share/fendra folder of the prefix; the program's folder
// when neither is there, so that messages name the place the files were looked for.
QString dataFolder(const QString& programDir);

// The shipped model database in a data folder.
QString templateDatabase(const QString& dataFolder);

// The user's data folder: Fendra in XDG_DATA_HOME when that is an absolute path, else in
// ~/.local/share (a relative XDG_DATA_HOME is ignored, as the XDG rules say).
QString userDataFolder();
// The same for the given XDG_DATA_HOME (may be empty) and home folder.
QString userDataFolder(const QString& xdgDataHome, const QString& home);

// Whether any of the file's own permission bits (owner, group, others) allows writing, whoever
// runs the program: a file without them is treated as read-only even by a user who could
// override permissions.
bool hasWritePermission(const QString& path);

// Whether a file may be changed by this user: it exists, and it and its folder are writable (the
// database keeps its journal beside it). A file or folder without any write permission counts as
// read-only also for a user who could override permissions.
bool isWritableFile(const QString& path);

// The model database: the given file when there is one; else a writable DataFiles/dbFendra.mdb
// beside the program; else dbFendra.mdb in userDataDir.
DatabaseChoice chooseDatabase(const QString& programDir, const QString& userDataDir,
                              const QString& given,
                              const std::function<bool(const QString&)>& writable = isWritableFile);

// Makes a user copy that does not exist yet from the template, with the permissions the user's
// umask gives a new file; an existing file is never replaced. Fails with the reason the copy
// could not be made, which names --db and XDG_DATA_HOME as the ways out.
QResult<> prepareDatabase(const DatabaseChoice& choice);

// The model database that this user's program runs on (chosen with the file system's answers and
// the user's data folder), ready to open; or the reason it cannot be made.
QResult<DatabaseChoice> modelDatabase(const QString& programDir, const QString& given);

// The sentence that tells the user which file is in use, e.g. "Model database: /home/a/... (your
// own copy in your data folder)".
QString describe(const DatabaseChoice& choice);

} // namespace AppFolders
