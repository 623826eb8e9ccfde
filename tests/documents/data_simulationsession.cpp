// SPDX-License-Identifier: GPL-3.0-or-later
// The session of the main window's simulation: the changed mark follows the inputs against those
// last kept in a document, and the recent documents are a short list, latest first, kept in the
// settings file across sessions.

#include "documents/SimulationSession.h"
#include "model/SimulationState.h"
#include "tests/support/SampleSimulations.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SimulationSession, ChangedOnlyWhileTheInputsDifferFromThoseLastKept)
{
    SimulationState s;
    SimulationSession session;
    session.startNew(s);
    EXPECT_FALSE(session.changedSinceSaved(s));
    EXPECT_TRUE(session.documentPath().isEmpty());

    s.Chemical = Samples::typeOneChemical();
    s.General.SimID = "Run 1";
    EXPECT_TRUE(session.changedSinceSaved(s));

    const QString path = QDir::temp().filePath(QStringLiteral("run1.fendra"));
    session.keptIn(path, modSimDocument::FromState(s, {}, QDateTime::currentDateTime()));
    EXPECT_FALSE(session.changedSinceSaved(s));
    EXPECT_EQ(session.documentPath(), path);

    s.Dilution = 20;
    EXPECT_TRUE(session.changedSinceSaved(s));
    // A new simulation belongs to no document and starts unchanged.
    session.startNew(s);
    EXPECT_TRUE(session.documentPath().isEmpty());
    EXPECT_FALSE(session.changedSinceSaved(s));
}

TEST(SimulationSession, RecentDocumentsLatestFirstWithoutRepeatsAndKeptInTheSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    const auto file = [&dir](int i) { return dir.filePath(QStringLiteral("run%1.fendra").arg(i)); };

    for (const QString& kept : {QString(), settings}) {
        SimulationSession session(kept);
        for (int i = 1; i <= SimulationSession::MaxRecentDocuments + 2; ++i)
            session.rememberRecent(file(i));
        session.rememberRecent(file(5)); // again: it moves to the head
        const QStringList recent = session.recentDocuments();
        ASSERT_EQ(recent.size(), SimulationSession::MaxRecentDocuments);
        EXPECT_EQ(recent, (QStringList{file(5), file(7), file(6), file(4), file(3)}));
    }
    // The next session reads them from the settings file.
    EXPECT_EQ(SimulationSession(settings).recentDocuments().front(), file(5));
    EXPECT_TRUE(SimulationSession().recentDocuments().isEmpty());
}

} // namespace
