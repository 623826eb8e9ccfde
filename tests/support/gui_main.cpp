// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the window tests: a QApplication on the offscreen platform, so no window ever
// appears and no display is needed.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session (CI, ctest from a plain shell) the platform asks for a private
    // runtime folder; give it one for this run instead of a warning on every test program.
    std::optional<QTemporaryDir> runtimeDir; // owner-only access, removed at the end
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir.emplace();
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
