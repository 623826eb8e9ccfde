// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reports/PrintTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace PrintTest {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescape(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

} // namespace

Document readPdf(const QString& path)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, "-"});
    static const QRegularExpression pageRe(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>(.*?)</word>"));
    Document doc;
    for (auto pages = pageRe.globalMatch(html); pages.hasNext();) {
        std::vector<Word> words;
        const QString body = pages.next().captured(1);
        for (auto it = wordRe.globalMatch(body); it.hasNext();) {
            const auto m = it.next();
            words.push_back({unescape(m.captured(4)), m.captured(1).toDouble(),
                             m.captured(2).toDouble(), m.captured(3).toDouble()});
        }
        // Words whose tops lie within two points belong to one line.
        std::stable_sort(words.begin(), words.end(),
                         [](const Word& a, const Word& b) { return a.y < b.y; });
        Page page;
        for (const Word& w : words) {
            if (page.empty() || std::abs(page.back().front().y - w.y) > 2.0)
                page.emplace_back();
            page.back().push_back(w);
        }
        for (Line& line : page)
            std::stable_sort(line.begin(), line.end(),
                             [](const Word& a, const Word& b) { return a.x < b.x; });
        doc.push_back(std::move(page));
    }
    return doc;
}

QString lineText(const Line& line)
{
    QStringList texts;
    for (const Word& w : line)
        texts << w.text;
    return texts.join(QChar(' '));
}

bool hasLine(const Page& page, const QString& text)
{
    return std::any_of(page.begin(), page.end(),
                       [&](const Line& line) { return lineText(line) == text; });
}

bool hasLinePrefix(const Page& page, const QString& prefix)
{
    return !lineStarting(page, prefix).empty();
}

bool hasWord(const Page& page, const QString& word)
{
    return std::any_of(page.begin(), page.end(), [&](const Line& line) {
        return std::any_of(line.begin(), line.end(), [&](const Word& w) { return w.text == word; });
    });
}

Line lineStarting(const Page& page, const QString& prefix)
{
    for (const Line& line : page)
        if (lineText(line).startsWith(prefix))
            return line;
    return {};
}

std::vector<ItalicPiece> italicRuns(const QString& path, int page)
{
    const QString xml = run(
        QStringLiteral("pdftohtml"),
        {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
         QStringLiteral("-q"), QStringLiteral("-zoom"), QStringLiteral("1"), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page), path});
    static const QRegularExpression textRe(QStringLiteral(
        "<text top=\"([0-9.]+)\" left=\"([0-9.]+)\" width=\"([0-9.]+)\"[^>]*>(.*?)</text>"));
    static const QRegularExpression italicRe(QStringLiteral("<i>(.*?)</i>"));
    std::vector<ItalicPiece> pieces;
    for (auto it = textRe.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const double left = m.captured(2).toDouble();
        const double right = left + m.captured(3).toDouble();
        const QString content = m.captured(4);
        for (auto i = italicRe.globalMatch(content); i.hasNext();)
            pieces.push_back(
                {unescape(i.next().captured(1)).trimmed(), left, right, m.captured(1).toDouble()});
    }
    return pieces;
}

bool isItalic(const std::vector<ItalicPiece>& italics, const Word& word)
{
    return std::any_of(italics.begin(), italics.end(), [&](const ItalicPiece& piece) {
        return std::abs(piece.top - word.y) < 3 && word.x >= piece.left - 1 &&
               word.x <= piece.right + 1 &&
               piece.text.split(QChar(' '), Qt::SkipEmptyParts).contains(word.text);
    });
}

} // namespace PrintTest
