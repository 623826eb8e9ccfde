// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FileChoice.h"

#include "shell/AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QWidget>

namespace FileChoice {

namespace {

const QString LastFolderKey = QStringLiteral("LastFileFolder");

// The main window that holds w, the window itself or the parent of a dialog opened from it.
QMainWindow* mainWindowOf(const QWidget* w)
{
    for (; w != nullptr; w = w->parentWidget()) {
        if (auto* main = qobject_cast<QMainWindow*>(const_cast<QWidget*>(w)))
            return main;
    }
    return nullptr;
}

} // namespace

QString proposedName(const std::string& simId, const QString& suffix)
{
    QString name = QString::fromStdString(simId);
    // Characters that cannot stand in a file name are replaced, so the proposal stays a name in
    // the folder the dialog opens on.
    for (QChar& c : name) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    if (name.trimmed().isEmpty())
        name = QStringLiteral("default_filename");
    const QString ending = QLatin1Char('.') + suffix;
    const int room = MaxFileNameBytes - static_cast<int>(ending.toUtf8().size());
    // Cut whole characters (never half of a surrogate pair) until the UTF-8 text fits.
    while (name.toUtf8().size() > room) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    }
    return name + ending;
}

QString withCsvExtension(const QString& path)
{
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return path;
    if (path.endsWith(QLatin1Char('.')))
        return path + QStringLiteral("csv");
    return path + QStringLiteral(".csv");
}

QString startFolder(const AppContext& context)
{
    QString last = QString::fromStdString(context.state.Dialogs.LastFileFolder);
    if (last.isEmpty() && !context.settingsFile.isEmpty())
        last =
            QSettings(context.settingsFile, QSettings::IniFormat).value(LastFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // The program's folder is never offered: installed it is a system folder, and a portable
    // copy keeps the program's own files there.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberFolder(AppContext& context, const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    const QString folder = QFileInfo(filePath).absolutePath();
    context.state.Dialogs.LastFileFolder = folder.toStdString();
    if (!context.settingsFile.isEmpty())
        QSettings(context.settingsFile, QSettings::IniFormat).setValue(LastFolderKey, folder);
}

void announce(QWidget* from, const QString& text)
{
    if (QMainWindow* main = mainWindowOf(from))
        main->statusBar()->showMessage(text);
}

QString announced(const QWidget* from)
{
    const QMainWindow* main = mainWindowOf(from);
    return main != nullptr && main->statusBar() != nullptr ? main->statusBar()->currentMessage()
                                                           : QString();
}

} // namespace FileChoice
