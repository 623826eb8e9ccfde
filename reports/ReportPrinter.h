// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line printer of the report: a current position in points from the top-left corner of the
// printable area, a current font (Arial, size, bold, italic, underline), text items printed one
// after the other, moves to text columns, line breaks, new pages and pictures. It draws on a
// QPainter that is active on a paged device (a printer or a PDF file), so the same report code
// prints and writes PDF.

#include <QFont>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

class ReportPrinter {
public:
    // The left margin of every line that starts with a label, in points.
    static constexpr double MarginPoints = 25.0;

    // painter must be active on device.
    ReportPrinter(QPainter& painter, QPagedPaintDevice& device);

    // Font settings, kept until changed.
    ReportPrinter& size(double points);
    ReportPrinter& bold(bool on);
    ReportPrinter& italic(bool on);
    ReportPrinter& underline(bool on);
    double fontSize() const { return m_font.pointSizeF(); }

    // Position in points.
    ReportPrinter& setX(double points);
    ReportPrinter& setY(double points);
    double x() const { return m_x; }
    double y() const { return m_y; }
    ReportPrinter& margin() { return setX(MarginPoints); }

    // Prints text at the current position and moves past it.
    ReportPrinter& text(const QString& text);
    // Prints text in italics, then returns to the previous style.
    ReportPrinter& italicText(const QString& text);
    // Prints free text (an identifier, comments, a name) that breaks at blanks before the right
    // edge of the printable area, and inside a word only where the word alone is wider than a
    // line; the next lines continue at the margin, or at indentPoints when that is given.
    ReportPrinter& wrappedText(const QString& text, bool inItalics, double indentPoints = -1);
    // Moves to text column c (column 1 at the left edge), in units of the average character
    // width of the current font size; when the line's text already reaches it, a blank's width
    // past that text on the same line.
    ReportPrinter& column(int c);
    // Ends the line: down by the height of the tallest font used on it, back to the left edge.
    ReportPrinter& endLine();

    // Starts a new page at the top-left corner, then prints the page heading when one is set.
    void newPage();
    // The heading of the pages that follow: printed at the top of every new page, whether a
    // section starts it or text that runs past the bottom of a page breaks it; the text then
    // continues below the heading. The font in use is kept across the heading. An empty
    // function stops the headings.
    void setPageHeading(std::function<void(ReportPrinter&)> heading);
    int pageNumber() const { return m_page; }

    // Calls paint with the painter moved to (x, y) points and scaled to units of 1/1440 inch.
    void drawPicture(double xPoints, double yPoints, const std::function<void(QPainter&)>& paint);

    // Left edge of text column c and the column unit of the current font size, in points.
    double columnX(int c) const;
    double columnUnit() const;
    double lineHeight() const;                       // of the current font, in points
    double textWidth(const QString& text) const;     // in the current font, in points
    double pageWidth() const { return m_pageWidth; } // printable area, in points
    double pageHeight() const { return m_pageHeight; }

    QPainter& painter() { return m_painter; }
    QPagedPaintDevice& device() { return m_device; }

private:
    void applyFont();
    // The font text prints in: the current one, upright for a script without italic faces.
    QFont fontFor(const QString& text) const;
    void keepOnPage();
    double toDevice(double points) const { return points * m_scale; }

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    QFont m_font;
    double m_scale = 1.0; // device pixels per point
    double m_pageWidth = 0, m_pageHeight = 0;
    double m_x = 0, m_y = 0;
    double m_lineHeight = 0; // tallest font printed on the current line, points
    int m_page = 1;
    std::function<void(ReportPrinter&)> m_heading;
};
