// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page of fendra-cli stays complete: each command of the command table has its own
// subsection that names every option the command takes, and the exit codes are those of --help.

#include "FendraVersion.h"
#include "tests/cli/CliTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The page's source, as the build configures and installs it.
QString manualPage()
{
    QFile file(QStringLiteral(FENDRA_TEST_DATA "/../../app/install/fendra-cli.1.in"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// The text of each subsection (.SS) by the first word of its title.
QMap<QString, QString> subsections(const QString& page)
{
    QMap<QString, QString> sections;
    QString current;
    for (const QString& line : page.split(u'\n')) {
        if (line.startsWith(QStringLiteral(".SH "))) {
            current.clear();
        } else if (line.startsWith(QStringLiteral(".SS "))) {
            QString title = line.mid(4);
            title.remove(u'"');
            current = title.section(u' ', 0, 0);
            sections[current];
        } else if (!current.isEmpty()) {
            sections[current] += line + u'\n';
        }
    }
    return sections;
}

// The section of the page with the given .SH title.
QString section(const QString& page, const QString& title)
{
    const qsizetype start = page.indexOf(QStringLiteral("\n.SH ") + title + u'\n');
    if (start < 0)
        return {};
    const qsizetype end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end < 0 ? -1 : end - start);
}

// The exit codes a text lists, read with the pattern's first group.
QSet<int> codes(const QString& text, const QString& pattern)
{
    QSet<int> found;
    const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1).toInt());
    return found;
}

} // namespace

TEST(ManualPage, EveryOptionOfEveryCommandIsDescribed)
{
    const QMap<QString, QString> sections = subsections(manualPage());
    const std::vector<CliCommands::CommandOptions> table = CliCommands::CommandTable();
    ASSERT_FALSE(table.empty());
    for (const CliCommands::CommandOptions& command : table) {
        ASSERT_TRUE(sections.contains(command.name))
            << "fendra-cli.1.in has no subsection for the command " << command.name.toStdString();
        const QString& text = sections[command.name];
        for (const QString& option : command.options) {
            // As roff writes it, and not only as the start of a longer option.
            const QRegularExpression re(
                QRegularExpression::escape(QStringLiteral("\\-\\-") +
                                           QString(option).replace(u'-', QStringLiteral("\\-"))) +
                QStringLiteral("(?![A-Za-z\\\\])"));
            EXPECT_TRUE(re.match(text).hasMatch())
                << "fendra-cli.1.in does not describe --" << option.toStdString() << " of "
                << command.name.toStdString();
        }
    }
}

TEST(ManualPage, ExitCodesAreThoseOfTheHelp)
{
    const clitest::CliRun help = clitest::runCommands({QStringLiteral("--help")});
    ASSERT_EQ(help.code, 0);
    const QSet<int> helpCodes = codes(help.out, QStringLiteral("^  (\\d)  "));
    const QSet<int> pageCodes =
        codes(section(manualPage(), QStringLiteral("EXIT STATUS")), QStringLiteral("^\\.B (\\d)$"));
    EXPECT_GE(helpCodes.size(), 8);
    EXPECT_EQ(pageCodes, helpCodes);
}

// --version names the program, the build's version, the copyright holder and the licence.
TEST(ManualPage, VersionAndHelpNameTheLicence)
{
    const clitest::CliRun version = clitest::runCommands({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("fendra-cli " FENDRA_VERSION " (")))
        << version.out.toStdString();
    const clitest::CliRun help = clitest::runCommands({QStringLiteral("--help")});
    for (const QString& o : {version.out, help.out}) {
        EXPECT_TRUE(o.contains(QStringLiteral("GPL-3.0-or-later"))) << o.toStdString();
    }
    EXPECT_TRUE(version.out.contains(QStringLiteral("The Fendra developers")));
}
