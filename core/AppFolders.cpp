// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace AppFolders {

namespace {

const QString DatabaseFile = QStringLiteral("dbFendra.mdb");

// What a user whose data folder cannot be written can do instead.
const QString OtherPlaces =
    QStringLiteral(" Name another model database with --db FILE, or set XDG_DATA_HOME to a "
                   "folder you can write.");

// The permissions of a new file as the user's umask allows them (read and write at most).
QFile::Permissions newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions p;
    const std::pair<mode_t, QFile::Permissions> bits[] = {
        {S_IRUSR, QFile::ReadOwner | QFile::ReadUser},
        {S_IWUSR, QFile::WriteOwner | QFile::WriteUser},
        {S_IRGRP, QFile::ReadGroup},
        {S_IWGRP, QFile::WriteGroup},
        {S_IROTH, QFile::ReadOther},
        {S_IWOTH, QFile::WriteOther}};
    for (const auto& [bit, permission] : bits) {
        if (mode & bit)
            p |= permission;
    }
    return p;
}

} // namespace

bool hasWritePermission(const QString& path)
{
    const QFile::Permissions p = QFile::permissions(path);
    return p & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

QString dataFolder(const QString& programDir)
{
    const QDir program(programDir);
    if (QFileInfo(program.filePath(QStringLiteral("HelpFiles"))).isDir())
        return program.absolutePath();
    // FENDRA_DATA_FROM_PROGRAM is the installed data folder relative to the installed programs.
    const QString installed =
        QDir::cleanPath(program.absoluteFilePath(QStringLiteral(FENDRA_DATA_FROM_PROGRAM)));
    if (QFileInfo(installed).isDir())
        return installed;
    return program.absolutePath();
}

QString templateDatabase(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("DataFiles/") + DatabaseFile);
}

QString userDataFolder(const QString& xdgDataHome, const QString& home)
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored, as the XDG rules say.
    const QString base = !xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)
                             ? xdgDataHome
                             : QDir(home).filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(base).filePath(QCoreApplication::applicationName()));
}

QString userDataFolder()
{
    return userDataFolder(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

bool isWritableFile(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    return file.isFile() && file.isWritable() && hasWritePermission(path) && folder.isWritable() &&
           hasWritePermission(folder.absoluteFilePath());
}

DatabaseChoice chooseDatabase(const QString& programDir, const QString& userDataDir,
                              const QString& given,
                              const std::function<bool(const QString&)>& writable)
{
    DatabaseChoice choice;
    choice.templatePath = templateDatabase(dataFolder(programDir));
    if (!given.isEmpty()) {
        choice.path = given;
        choice.place = DatabasePlace::Given;
        return choice;
    }
    const QString beside = QDir(programDir).filePath(QStringLiteral("DataFiles/") + DatabaseFile);
    if (writable(beside)) {
        choice.path = beside;
        choice.place = DatabasePlace::BesideProgram;
        return choice;
    }
    choice.path = QDir(userDataDir).filePath(DatabaseFile);
    choice.place = DatabasePlace::UserFolder;
    return choice;
}

QResult<> prepareDatabase(const DatabaseChoice& choice)
{
    if (choice.place != DatabasePlace::UserFolder || QFileInfo::exists(choice.path))
        return {};
    const QString shown = QDir::toNativeSeparators(choice.path);
    if (!QFileInfo(choice.templatePath).isFile())
        return QFailure{QStringLiteral("The model database \"%1\" could not be created: the "
                                       "shipped database \"%2\" is missing.")
                            .arg(shown, QDir::toNativeSeparators(choice.templatePath))};
    const QString folder = QFileInfo(choice.path).absolutePath();
    if (!QDir().mkpath(folder))
        return QFailure{QStringLiteral("The model database \"%1\" could not be created: the "
                                       "folder \"%2\" cannot be made.")
                            .arg(shown, QDir::toNativeSeparators(folder)) +
                        OtherPlaces};
    // QFile::copy writes a temporary file in the folder and renames it, and never replaces an
    // existing file: a copy made meanwhile by the other program is kept.
    QFile source(choice.templatePath);
    if (!source.copy(choice.path)) {
        if (QFileInfo::exists(choice.path))
            return {};
        return QFailure{
            QStringLiteral("The model database \"%1\" could not be created from \"%2\": %3.")
                .arg(shown, QDir::toNativeSeparators(choice.templatePath), source.errorString()) +
            OtherPlaces};
    }
    // The copy carries the shipped file's permissions, often read-only; the user's copy is theirs
    // to change, with the permissions their umask gives a new file.
    if (!QFile::setPermissions(choice.path, newFilePermissions()))
        return QFailure{QStringLiteral("The model database \"%1\" was created, but its "
                                       "permissions could not be set.")
                            .arg(shown) +
                        OtherPlaces};
    return {};
}

QResult<DatabaseChoice> modelDatabase(const QString& programDir, const QString& given)
{
    const DatabaseChoice choice = chooseDatabase(programDir, userDataFolder(), given);
    if (const QResult<> prepared = prepareDatabase(choice); !prepared)
        return prepared.error();
    return choice;
}

QString describe(const DatabaseChoice& choice)
{
    const QString shown = QDir::toNativeSeparators(choice.path);
    switch (choice.place) {
    case DatabasePlace::Given:
        return QStringLiteral("Model database: %1 (given on the command line)").arg(shown);
    case DatabasePlace::BesideProgram:
        return QStringLiteral("Model database: %1 (beside the program)").arg(shown);
    case DatabasePlace::UserFolder:
        break;
    }
    return QStringLiteral("Model database: %1 (your own copy in your data folder)").arg(shown);
}

} // namespace AppFolders
