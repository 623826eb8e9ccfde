// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HelpViewer.h"
#include "shell/RtfReader.h"
#include "shell/UiBuilders.h"
#include "shell/frmView.h"
#include "tests/shell/ui_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(HelpTopics, TableGivesViewerTitleFileAndHandOver)
{
    struct Row {
        int topic;
        bool large, printable, greys;
        const char* title;
        const char* file;
    };
    const Row rows[] = {
        {10, true, false, false, "Help - Fendra Model", "General.rtf"},
        {11, true, false, false, "Help - New Features", "NewFeatures.rtf"},
        {20, true, true, false, "Fendra Model Calculations", "Fendracalcs.rtf"},
        {21, true, false, true, "Help - Printing", "Print.rtf"},
        {30, false, false, true, "Help - Simulation ID", "SimID.rtf"},
        {33, false, false, true, "Help - Inflow", "Emiss.rtf"},
        {35, false, false, true, "Help - Treatment Plant Database Confirmation", "DBSystem.rtf"},
        {36, true, false, true, "Help - Chemical Database Operation Clarification",
         "DBMessChem.rtf"},
        {41, false, false, true, "Help - Treatment Plant Parameters", "TreatPara.rtf"},
        {42, true, false, true, "Help - Results", "Results.rtf"},
        {43, false, false, false, "Help - Diagrams", "Diag.rtf"},
        {44, false, false, false, "Help - Charts", "Charts.rtf"},
        {45, true, false, false, "Help - Screening", "Screening.rtf"},
        {46, true, false, false, "Help - Uncertainty", "Uncertainty.rtf"},
        {47, true, false, false, "Help - Compare Simulations", "Compare.rtf"},
        {48, true, false, false, "Help - Database", "Database.rtf"},
        {0, true, false, false, "Error", ""},
        {12, true, false, false, "Error", ""},
        {49, false, false, true, "Help - Sources", "Sources.rtf"},
        {50, false, false, false, "Help - About", "About.rtf"},
        {51, true, false, false, "Help - Import Refused", "ImportRefused.rtf"},
        {52, true, false, false, "Error", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.topic);
        const HelpViewer::Topic topic = HelpViewer::lookup(r.topic);
        EXPECT_EQ(topic.large, r.large);
        EXPECT_EQ(topic.printable, r.printable);
        EXPECT_EQ(topic.greysCaller, r.greys);
        EXPECT_EQ(topic.title, QString::fromLatin1(r.title));
        EXPECT_EQ(topic.file, QString::fromLatin1(r.file));
    }
}

// Opens the viewer for a topic over a dialog with a title strip; records what the viewer showed
// and whether the caller's strip was grey meanwhile, then closes it.
struct Opened {
    QString objectName, title, text;
    bool callerGrey = false;
    bool printVisible = false;
    QColor viewerTitleColour;
};

Opened openHelp(TestContext& t, int topic, QLabel* callerTitle)
{
    Opened seen;
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<frmView*>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        seen.objectName = viewer->objectName();
        seen.title = viewer->titleLabel()->text();
        seen.text = viewer->textArea()->toPlainText();
        seen.callerGrey = Ui::isTitleGrey(callerTitle);
        seen.printVisible = viewer->printButton() && !viewer->printButton()->isHidden();
        seen.viewerTitleColour = viewer->titleLabel()->palette().color(QPalette::Window);
        viewer->accept();
    });
    t.state.General.HelpTopic = topic;
    HelpViewer::show(t.context, nullptr, callerTitle);
    return seen;
}

TEST(HelpViewerWindow, GreysTheCallersTitleWhileOpenForTheDialogTopics)
{
    struct Case {
        int topic;
        const char* viewer;
        bool grey, print;
    };
    const Case cases[] = {{30, "frmViewSmall", true, false},
                          {31, "frmView", true, false},
                          {20, "frmView", false, true},
                          {10, "frmView", false, false},
                          {43, "frmViewSmall", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        TestContext t;
        QWidget dialog;
        QLabel* title = Ui::makeTitleStrip(QStringLiteral("Caller"), &dialog);
        const Opened seen = openHelp(t, c.topic, title);
        EXPECT_EQ(seen.objectName, QString::fromLatin1(c.viewer));
        EXPECT_EQ(seen.callerGrey, c.grey);
        EXPECT_EQ(seen.printVisible, c.print);
        EXPECT_EQ(seen.viewerTitleColour, Ui::TitleTeal);
        EXPECT_FALSE(Ui::isTitleGrey(title));
        EXPECT_EQ(title->palette().color(QPalette::Window), QColor(0, 64, 64));
        EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_TRUE(title->font().bold());
    }
}

TEST(HelpViewerWindow, UnknownTopicShowsErrorAndMissingFileIsNamed)
{
    TestContext t;
    const Opened unknown = openHelp(t, 99, nullptr);
    EXPECT_EQ(unknown.title, QStringLiteral("Error"));
    EXPECT_TRUE(unknown.text.isEmpty());

    QTemporaryDir empty;
    t.context.appDir = empty.path();
    const Opened missing = openHelp(t, 10, nullptr);
    EXPECT_EQ(missing.title, QStringLiteral("Help - Fendra Model"));
    EXPECT_TRUE(missing.text.contains(QStringLiteral("General.rtf"))) << missing.text.toStdString();
}

TEST(HelpViewerWindow, ShippedHelpFilesOfTheShellAreReadable)
{
    TestContext t;
    for (int topic : {10, 11, 20, 30, 33}) {
        SCOPED_TRACE(topic);
        const Opened seen = openHelp(t, topic, nullptr);
        EXPECT_GT(seen.text.size(), 200);
        EXPECT_FALSE(seen.text.contains(QLatin1Char('\\')));
        EXPECT_FALSE(seen.text.contains(QLatin1Char('{')));
    }
}

QString plain(const char* rtf)
{
    QTextDocument document;
    EXPECT_TRUE(RtfReader::read(QByteArray(rtf), document));
    return document.toRawText(); // paragraphs end in U+2029
}

TEST(RtfReader, TextEscapesAndSkippedDestinations)
{
    struct Case {
        const char* rtf;
        const char* text; // UTF-8
    };
    const Case cases[] = {
        {R"({\rtf1 Hello world})", "Hello world"},
        {R"({\rtf1 one\par two})", "one\u2029two"},
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}{\stylesheet{\s0 Normal;}})"
         R"({\info{\title T}}{\*\generator X;}A})",
         "A"},
        {R"({\rtf1 g/m\'b3 at 25 \'b0C, \'80})", "g/m\u00B3 at 25 \u00B0C, \u20AC"},
        {R"({\rtf1 k\u8322?x})", "k\u2082x"},             // one stand-in skipped
        {R"({\rtf1\uc2 a\u-3913\'3f\'3fb})", "a\uF0B7b"}, // negative, two stand-ins
        {R"({\rtf1 \{braces\} and \\ back})", "{braces} and \\ back"},
        {R"({\rtf1 a\tab b\line c})", "a\tb\u2028c"},
        {R"({\rtf1 {\*\unknowndest hidden}shown})", "shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(plain(c.rtf), QString::fromUtf8(c.text));
    }
    QTextDocument document;
    EXPECT_FALSE(RtfReader::read(QByteArray("plain text"), document));
}

TEST(RtfReader, CharacterFormatsFollowTheGroups)
{
    QTextDocument document;
    ASSERT_TRUE(RtfReader::read(
        QByteArray(R"({\rtf1\fs20 n{\b b{\i bi}}\ul u\ul0 {\fs32 big}\b x\b0 y})"), document));
    struct Expect {
        QString text;
        bool bold, italic, underline;
        double points;
    };
    const Expect expected[] = {{"n", false, false, false, 10},   {"b", true, false, false, 10},
                               {"bi", true, true, false, 10},    {"u", false, false, true, 10},
                               {"big", false, false, false, 16}, {"x", true, false, false, 10},
                               {"y", false, false, false, 10}};
    std::vector<Expect> found;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        found.push_back({f.text(), format.fontWeight() == QFont::Bold, format.fontItalic(),
                         format.fontUnderline(), format.fontPointSize()});
    }
    // Spaces that end a control word belong to it; fragments with equal formats merge.
    ASSERT_EQ(found.size(), std::size(expected));
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].text, expected[i].text);
        EXPECT_EQ(found[i].bold, expected[i].bold);
        EXPECT_EQ(found[i].italic, expected[i].italic);
        EXPECT_EQ(found[i].underline, expected[i].underline);
        EXPECT_EQ(found[i].points, expected[i].points);
    }
}

} // namespace
