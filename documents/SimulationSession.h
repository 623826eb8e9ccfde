// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document side of the simulation the main window works on: the document it was last saved
// to or opened from, its inputs as then saved (which decide whether it has changed since), and the
// recently opened or saved documents, kept in a settings file or for this run only.

#include "documents/modSimDocument.h"

#include <QString>
#include <QStringList>

struct SimulationState;

class SimulationSession {
public:
    static constexpr int MaxRecentDocuments = 5;

    // settingsFile keeps the recent documents; "" keeps them for this run only.
    explicit SimulationSession(QString settingsFile = {});

    // The document the simulation was last saved to or opened from; "" when none.
    const QString& documentPath() const { return m_documentPath; }

    // A simulation that belongs to no document: its inputs as they are now count as saved.
    void startNew(const SimulationState& state);
    // The simulation was opened from or saved to path as document; path leads the recent list.
    void keptIn(const QString& path, const modSimDocument::Document& document);

    // The simulation's inputs differ from those last saved or opened (for a new simulation: from
    // those it started with).
    bool changedSinceSaved(const SimulationState& state) const;

    // The recently opened or saved documents, the latest first (at most MaxRecentDocuments).
    QStringList recentDocuments() const;
    // Puts path (made absolute) at the head of the recent documents.
    void rememberRecent(const QString& path);

private:
    QString m_settingsFile;
    QString m_documentPath;
    // The simulation as last saved or opened; its inputs decide the changed mark.
    modSimDocument::Document m_savedDocument;
    QStringList m_recent; // the recent documents when no settings file keeps them
};
