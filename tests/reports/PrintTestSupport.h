// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF read back for the report tests: pages of lines of words with their positions
// (pdftotext -bbox), and the italic pieces of a page (pdftohtml -xml).

#include <QString>
#include <QStringList>

#include <vector>

namespace PrintTest {

struct Word {
    QString text;
    double x = 0;     // left edge, points from the left edge of the page
    double y = 0;     // top, points from the top of the page
    double right = 0; // right edge, points from the left edge of the page
};
using Line = std::vector<Word>;
using Page = std::vector<Line>;
using Document = std::vector<Page>;

// The words of every page of a PDF file, grouped into lines from top to bottom.
Document readPdf(const QString& path);

QString lineText(const Line& line);
bool hasLine(const Page& page, const QString& text);
bool hasLinePrefix(const Page& page, const QString& prefix);
bool hasWord(const Page& page, const QString& word);
// The first line whose text starts with prefix; empty when there is none.
Line lineStarting(const Page& page, const QString& prefix);

// A piece of text set in italics on a page, with the extent of the text run that holds it.
struct ItalicPiece {
    QString text;
    double left = 0, right = 0, top = 0; // points
};
// The italic pieces of page (1-based) of a PDF file.
std::vector<ItalicPiece> italicRuns(const QString& path, int page);
// Whether word lies in an italic piece.
bool isItalic(const std::vector<ItalicPiece>& italics, const Word& word);

} // namespace PrintTest
