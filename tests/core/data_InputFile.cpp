// SPDX-License-Identifier: GPL-3.0-or-later
// Input files under a limit on the memory the program may address: a small file is read with
// little memory, and one larger than the memory left is refused with a sentence, never an abort.
#include "core/InputFile.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MemoryFaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(InputFile, UnderAnAddressSpaceLimitReadsSmallFilesAndRefusesWhatDoesNotFit)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.csv"));
    ASSERT_TRUE(filefaults::writeBytes(small, QByteArray(870, 'x')));
    // 160 MB that take no room on the disk, more than the 64 MB the child may still address.
    const QString large = dir.filePath(QStringLiteral("large.csv"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(160) << 20));
    }
    const struct {
        const char* name;
        QString path;
        int expected; // 0: read whole; 1: refused as too large for the memory
    } cases[] = {{"small", small, 0}, {"large", large, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = memoryfaults::exitWithin(rlim_t(64) << 20, [&] {
            const QResult<QByteArray> read = InputFile::Read(c.path, QStringLiteral("file"));
            if (read.ok())
                return read->size() == 870 ? 0 : 10;
            return read.message().contains(QStringLiteral("too large to read in the memory")) ? 1
                                                                                              : 11;
        });
        EXPECT_EQ(code, c.expected);
    }
}

} // namespace
