// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a window saves files: a target the checks refuse is a refused value and nothing is
// written; a failed file stops the rest and names those written before it; the status line
// names the files written.
#include "shell/CheckedSave.h"
#include "shell/FileChoice.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CheckedSave, RefusedTargetsWriteNothingAndAFailureNamesTheFilesBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QMainWindow window;
    window.setStatusBar(new QStatusBar(&window));
    const QString a = dir.filePath(QStringLiteral("a.csv"));
    const QString b = dir.filePath(QStringLiteral("b.csv"));
    const QString db = dir.filePath(QStringLiteral("db.mdb"));
    ASSERT_TRUE(QFile(db).open(QIODevice::WriteOnly));
    const auto bytes = [](const char* what) {
        return CheckedSave::Bytes(QString::fromLatin1(what), QByteArrayLiteral("x,y\r\n"));
    };

    // The open database and a file named twice are refused before anything is written.
    for (const QList<CheckedSave::File>& files :
         {QList<CheckedSave::File>{{db, QStringLiteral("summary file"), bytes("summary file")}},
          QList<CheckedSave::File>{{a, QStringLiteral("summary file"), bytes("summary file")},
                                   {a, QStringLiteral("samples file"), bytes("samples file")}}}) {
        const QResult<> refused = CheckedSave::Save(&window, files, {db, {}}, QStringLiteral("%1"));
        EXPECT_TRUE(refused.impossibleValue()) << refused.message().toStdString();
        EXPECT_FALSE(QFile::exists(a));
    }

    const CheckedSave::File failing{b, QStringLiteral("samples file"), [](const QString&) {
                                        return QResult<>(QFailure{QStringLiteral("No space.")});
                                    }};
    const QResult<> failed = CheckedSave::Save(
        &window, {{a, QStringLiteral("summary file"), bytes("summary file")}, failing}, {db, {}},
        QStringLiteral("Written to %1"));
    EXPECT_FALSE(failed.impossibleValue());
    EXPECT_EQ(
        failed.message(),
        QStringLiteral("No space.\r\nWritten before it: %1").arg(QDir::toNativeSeparators(a)));
    EXPECT_TRUE(FileChoice::announced(&window).isEmpty());

    const QResult<> saved =
        CheckedSave::Save(&window,
                          {{a, QStringLiteral("summary file"), bytes("summary file")},
                           {b, QStringLiteral("samples file"), bytes("samples file")}},
                          {db, {}}, QStringLiteral("Written to %1"));
    ASSERT_TRUE(saved) << saved.message().toStdString();
    EXPECT_EQ(FileChoice::announced(&window),
              QStringLiteral("Written to %1, %2")
                  .arg(QDir::toNativeSeparators(a), QDir::toNativeSeparators(b)));
}

} // namespace
