// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/SimulationSession.h"

#include "model/SimulationState.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace {

const QString RecentKey = QStringLiteral("RecentSimulations");

// The inputs of the simulation in state, as a document would hold them.
modSimDocument::Document inputsOf(const SimulationState& state)
{
    return modSimDocument::FromState(state, {}, QDateTime());
}

} // namespace

SimulationSession::SimulationSession(QString settingsFile) : m_settingsFile(std::move(settingsFile))
{
}

void SimulationSession::startNew(const SimulationState& state)
{
    m_documentPath.clear();
    m_savedDocument = inputsOf(state);
}

void SimulationSession::keptIn(const QString& path, const modSimDocument::Document& document)
{
    m_documentPath = path;
    m_savedDocument = document;
    rememberRecent(path);
}

bool SimulationSession::changedSinceSaved(const SimulationState& state) const
{
    return !modSimDocument::SameInputs(inputsOf(state), m_savedDocument);
}

QStringList SimulationSession::recentDocuments() const
{
    if (m_settingsFile.isEmpty())
        return m_recent;
    const QSettings settings(m_settingsFile, QSettings::IniFormat);
    return settings.value(RecentKey).toStringList().mid(0, MaxRecentDocuments);
}

void SimulationSession::rememberRecent(const QString& path)
{
    QStringList list = recentDocuments();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > MaxRecentDocuments)
        list.removeLast();
    m_recent = list;
    if (!m_settingsFile.isEmpty()) {
        QSettings settings(m_settingsFile, QSettings::IniFormat);
        settings.setValue(RecentKey, list);
    }
}
