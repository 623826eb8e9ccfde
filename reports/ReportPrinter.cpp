// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPrinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// Where text continues when a line would run past the bottom of the printable area, in points.
constexpr double ContinuationTop = 45.0;

// Average character width as text columns count it: the width of the lower-case letters and
// the blank weighted by how often they occur in English text (weights per thousand). Unlike the
// mean over every glyph of the font, this gives the column grid of the classic Arial metrics,
// which Liberation Sans shares.
double weightedCharWidth(const QFontMetricsF& metrics)
{
    static constexpr std::array<int, 26> weights = {64, 14, 27, 35, 100, 20, 14, 42, 63,
                                                    3,  6,  35, 20, 56,  56, 17, 4,  49,
                                                    56, 71, 31, 10, 18,  3,  18, 2};
    double sum = 166.0 * metrics.horizontalAdvance(QChar(' '));
    for (int i = 0; i < 26; ++i)
        sum += weights[static_cast<std::size_t>(i)] * metrics.horizontalAdvance(QChar('a' + i));
    return sum / 1000.0;
}

} // namespace

ReportPrinter::ReportPrinter(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device)
{
    m_scale = device.logicalDpiX() / 72.0;
    m_pageWidth = device.width() / m_scale;
    m_pageHeight = device.height() / m_scale;
    // DejaVu Sans, last, has the letters of many scripts that the first two lack.
    m_font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("DejaVu Sans")});
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPointSizeF(10);
    applyFont();
}

ReportPrinter& ReportPrinter::size(double points)
{
    m_font.setPointSizeF(points);
    applyFont();
    return *this;
}

ReportPrinter& ReportPrinter::bold(bool on)
{
    m_font.setBold(on);
    applyFont();
    return *this;
}

ReportPrinter& ReportPrinter::italic(bool on)
{
    m_font.setItalic(on);
    applyFont();
    return *this;
}

ReportPrinter& ReportPrinter::underline(bool on)
{
    m_font.setUnderline(on);
    applyFont();
    return *this;
}

void ReportPrinter::applyFont()
{
    m_painter.setFont(m_font);
}

ReportPrinter& ReportPrinter::setX(double points)
{
    m_x = points;
    return *this;
}

ReportPrinter& ReportPrinter::setY(double points)
{
    m_y = points;
    m_lineHeight = 0;
    return *this;
}

double ReportPrinter::lineHeight() const
{
    return QFontMetricsF(m_font, &m_device).height() / m_scale;
}

double ReportPrinter::textWidth(const QString& text) const
{
    return QFontMetricsF(fontFor(text), &m_device).horizontalAdvance(text) / m_scale;
}

QFont ReportPrinter::fontFor(const QString& text) const
{
    // Italic faces exist for the Latin, Greek and Cyrillic alphabets only in the usual fonts;
    // text in another script (Arabic, Hebrew, Chinese...) would print as empty boxes in italics,
    // so it prints upright, in the first font that has its letters.
    if (!m_font.italic())
        return m_font;
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::script(c)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            continue;
        default: {
            QFont upright = m_font;
            upright.setItalic(false);
            return upright;
        }
        }
    }
    return m_font;
}

double ReportPrinter::columnUnit() const
{
    // Columns follow the size of the current font, never its style, so italic and regular
    // items of one table line up.
    QFont plain = m_font;
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    return weightedCharWidth(QFontMetricsF(plain, &m_device)) / m_scale;
}

double ReportPrinter::columnX(int c) const
{
    return (std::max(c, 1) - 1) * columnUnit();
}

void ReportPrinter::keepOnPage()
{
    const double height = lineHeight();
    if (m_y + height > m_pageHeight && m_y > ContinuationTop) {
        const double x = m_x;
        newPage();
        m_y = std::max(m_y, ContinuationTop);
        m_x = x;
    }
}

ReportPrinter& ReportPrinter::text(const QString& text)
{
    keepOnPage();
    const QFont font = fontFor(text);
    const QFontMetricsF metrics(font, &m_device);
    if (!text.isEmpty()) {
        m_painter.setFont(font);
        m_painter.drawText(QPointF(toDevice(m_x), toDevice(m_y) + metrics.ascent()), text);
        m_painter.setFont(m_font);
    }
    m_x += metrics.horizontalAdvance(text) / m_scale;
    m_lineHeight = std::max(m_lineHeight, metrics.height() / m_scale);
    return *this;
}

ReportPrinter& ReportPrinter::italicText(const QString& text)
{
    const bool was = m_font.italic();
    italic(true);
    this->text(text);
    return italic(was);
}

ReportPrinter& ReportPrinter::wrappedText(const QString& text, bool inItalics, double indentPoints)
{
    const bool was = m_font.italic();
    italic(inItalics);
    const double lineStart = indentPoints >= 0 ? indentPoints : MarginPoints;
    const auto fits = [this](const QString& piece) {
        return m_x + textWidth(piece) <= m_pageWidth;
    };
    const auto nextLine = [this, lineStart] {
        endLine();
        setX(lineStart);
    };
    QString piece;
    for (const QString& word : text.split(QChar(' '))) {
        const QString candidate = piece.isEmpty() ? word : piece + QChar(' ') + word;
        if (fits(candidate)) {
            piece = candidate;
            continue;
        }
        if (!piece.isEmpty()) {
            this->text(piece);
            nextLine();
        }
        // A word wider than a whole line is cut where it reaches the right edge.
        QString rest = word;
        while (rest.size() > 1 && !fits(rest)) {
            qsizetype low = 1, high = rest.size() - 1; // the longest head that fits, at least 1
            while (low < high) {
                const qsizetype mid = (low + high + 1) / 2;
                if (fits(rest.left(mid)))
                    low = mid;
                else
                    high = mid - 1;
            }
            this->text(rest.left(low));
            nextLine();
            rest = rest.mid(low);
        }
        piece = rest;
    }
    this->text(piece);
    return italic(was);
}

ReportPrinter& ReportPrinter::column(int c)
{
    // An item that reaches the column (a long caption, a wide value) keeps its line: the next
    // item follows it after a blank's width, so that a caption never runs into its value and a
    // value never drops below its caption.
    const double gap = textWidth(QStringLiteral(" "));
    m_x = std::max(columnX(c), m_x > 0 ? m_x + gap : 0.0);
    return *this;
}

ReportPrinter& ReportPrinter::endLine()
{
    m_y += std::max(m_lineHeight, lineHeight());
    m_x = 0;
    m_lineHeight = 0;
    return *this;
}

void ReportPrinter::newPage()
{
    m_device.newPage();
    ++m_page;
    m_x = 0;
    m_y = 0;
    m_lineHeight = 0;
    applyFont();
    if (m_heading) {
        const QFont font = m_font;
        m_heading(*this);
        m_font = font;
        m_x = 0;
        m_lineHeight = 0;
        applyFont();
    }
}

void ReportPrinter::setPageHeading(std::function<void(ReportPrinter&)> heading)
{
    m_heading = std::move(heading);
}

void ReportPrinter::drawPicture(double xPoints, double yPoints,
                                const std::function<void(QPainter&)>& paint)
{
    m_painter.save();
    m_painter.translate(toDevice(xPoints), toDevice(yPoints));
    const double twips = m_scale / 20.0; // device pixels per 1/1440 inch
    m_painter.scale(twips, twips);
    paint(m_painter);
    m_painter.restore();
    applyFont();
}
