// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DiagramPainter.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace DiagramPainter {
namespace {

// Fixed sizes shared by the three diagrams, in drawing units.
constexpr double OriginX = 1000, OriginY = 1000; // top-left corner of the first tank box
constexpr double BoxW = 1500, BoxH = 1350;
constexpr double ArrowLength = 500;
constexpr double HeadBack = 80, HeadSide = 50;   // stream arrowhead
constexpr double VHeadBack = 90, VHeadSide = 45; // air and volatilization arrowhead
constexpr double ZigStep = 90, ZigHeight = 135;  // biodegradation zigzag
constexpr double TextOffset = 120;
constexpr double SecondLine = 240; // the second text of a label pair
constexpr double LineGap = 100;    // between text lines inside a box
constexpr int FontUnits = 140;     // 7 points
constexpr double LabelClearance = 60;
constexpr double PenUnits = 15; // one screen pixel at 96 dots per inch

QString tankTypeText(int type)
{
    switch (type) {
    case TankPrimary:
        return QStringLiteral("Primary");
    case TankAeration:
        return QStringLiteral("Aeration");
    case TankSettling:
        return QStringLiteral("Settling");
    case TankLagoonAerated:
    case TankLagoonFacultative:
        return QStringLiteral("Lagoon");
    default:
        return {};
    }
}

QString label(float value, const QString& unit)
{
    return NumberText::FormatForDisplay(value) + unit;
}

// One drawing in progress: the plant's tank positions and the pen, font and primitives shared
// by the three diagrams. Leaves the painter as it found it.
class Drawing {
public:
    Drawing(QPainter& painter, const PlantRecord& plant)
        : m_p(painter), m_plant(plant), m_n(std::clamp<int>(plant.NumberOfTanks, 0, 3))
    {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setRenderHint(QPainter::TextAntialiasing);
        QPen pen(Qt::black, PenUnits, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
        QFont font;
        font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        font.setPixelSize(FontUnits);
        m_p.setFont(font);
        m_metrics = QFontMetricsF(m_p.font(), m_p.device());
        m_ascent = m_metrics.ascent();
        m_lineHeight = m_metrics.height();
        if (m_n > 0) {
            m_dx = (AreaWidth - 500) / m_n - 200.0 / m_n;
            m_dy = (AreaHeight - 500) / m_n - 2000.0 / m_n;
        }
    }
    ~Drawing() { m_p.restore(); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    int tanks() const { return m_n; }
    const TankRecord& tank(int i) const { return m_plant.Tanks[static_cast<std::size_t>(i)]; }
    // Top-left corner of tank i's box.
    QPointF at(int i) const { return {OriginX + i * m_dx, OriginY + i * m_dy}; }

    void line(QPointF a, QPointF b) { m_p.drawLine(a, b); }

    // Writes text with its top-left corner at topLeft; returns the y where the line ends.
    double text(QPointF topLeft, const QString& s)
    {
        m_p.drawText(QPointF(topLeft.x(), topLeft.y() + m_ascent), s);
        return topLeft.y() + m_lineHeight;
    }
    double width(const QString& s) const { return m_metrics.horizontalAdvance(s); }
    // A label of one or more lines, each SecondLine below the one before.
    void labels(QPointF topLeft, const QStringList& lines)
    {
        for (const QString& s : lines) {
            text(topLeft, s);
            topLeft.ry() += SecondLine;
        }
    }

    // Arrowhead of a stream pointing right: two strokes from the tip back.
    void streamHead(QPointF tip)
    {
        line(tip, tip + QPointF(-HeadBack, -HeadSide));
        line(tip, tip + QPointF(-HeadBack, HeadSide));
    }
    // Arrowhead pointing up: two strokes to the tip from below either side.
    void upHead(QPointF tip)
    {
        line(tip + QPointF(-VHeadSide, VHeadBack), tip);
        line(tip + QPointF(VHeadSide, VHeadBack), tip);
    }

    // Tank boxes with their type, and what a diagram writes below the type.
    template <typename Contents> void boxes(Contents contents)
    {
        for (int i = 0; i < m_n; ++i) {
            const QPointF o = at(i);
            m_p.drawRect(QRectF(o, QSizeF(BoxW, BoxH)));
            const double end =
                text(o + QPointF(TextOffset, TextOffset), tankTypeText(tank(i).Type));
            contents(i, end);
        }
    }
    void boxes()
    {
        boxes([](int, double) {});
    }

    // The influent arrow into the first box at a third of its height, labelled at x = 0.
    void influent(const QString& s)
    {
        const QPointF tip(OriginX, OriginY + BoxH / 3);
        line(tip - QPointF(ArrowLength, 0), tip);
        streamHead(tip);
        text(QPointF(OriginX - 2 * ArrowLength, tip.y() + TextOffset), s);
    }

    // The stream leaving tank i: diagonally into the next box, or out to the right from the last.
    void stream(int i, const QString& s)
    {
        const QPointF o = at(i);
        const QPointF from(o.x() + BoxW, o.y() + BoxH / 3);
        QPointF to;
        if (i < m_n - 1) {
            to = QPointF(o.x() + m_dx, o.y() + m_dy + BoxH / 3);
            line(from, to);
            line(to + QPointF(-HeadBack / 2, -3 * HeadSide), to);
            line(to + QPointF(-1.5 * HeadBack, -HeadSide / 5), to);
        } else {
            to = from + QPointF(ArrowLength, 0);
            line(from, to);
            streamHead(to);
        }
        text(clearOf(from, to, QPointF(o.x() + BoxW + TextOffset, o.y() + BoxH / 3 + TextOffset)),
             s);
    }

    // Sludge lines under tank i: a drop from the bottom edge, then the recycle line back to the
    // previous box and the removal arrow to the right. Aeration tanks never get them, nor does a
    // tank whose recycled and removed chemical flows are both zero; the first tank has no
    // previous box to recycle to.
    void sludge(int i, bool recycleTest, const QString& recycleLabel, bool removeTest,
                const QStringList& removeLabels)
    {
        const TankRecord& t = tank(i);
        if (t.Type == TankAeration || (t.RecycleFlux_gh == 0 && t.RemoveFlux_gh == 0))
            return;
        const QPointF o = at(i);
        const QPointF top(o.x() + BoxW / 3, o.y() + BoxH);
        const QPointF drop = top + QPointF(0, 1.5 * ArrowLength);
        line(top, drop);
        if (recycleTest && i > 0) {
            const QPointF tip(o.x() - m_dx + 2 * BoxW / 3, o.y() - m_dy + BoxH);
            line(drop, tip);
            line(tip + QPointF(1.5 * HeadBack, HeadSide), tip);
            line(tip + QPointF(HeadBack / 2, 2 * HeadSide), tip);
            QPointF place =
                clearOf(drop, tip, QPointF(o.x() - 2 * ArrowLength, o.y() + 2 * BoxH / 3));
            // A long label moved that far would run into the tank's own box: raise it along the
            // line until it fits between the line and the box.
            const double right = o.x() - LabelClearance - width(recycleLabel);
            if (place.x() > right) {
                const double lineY = drop.y() + (right - LabelClearance - drop.x()) *
                                                    (tip.y() - drop.y()) / (tip.x() - drop.x());
                place = {right, std::min(place.y(), lineY - m_lineHeight)};
            }
            text(place, recycleLabel);
        }
        if (removeTest) {
            const QPointF tip = drop + QPointF(ArrowLength, 0);
            line(drop, tip);
            streamHead(tip);
            const double last = o.y() + BoxH + ArrowLength;
            labels(QPointF(top.x() + TextOffset, last - SecondLine * (removeLabels.size() - 1)),
                   removeLabels);
        }
    }

    // A label's top-left corner moved right, where needed, until the label sits clear above
    // the line from a to b, which falls from left to right. The diagonal streams and the
    // recycle lines run through their labels' usual places when the tanks stand close.
    QPointF clearOf(QPointF a, QPointF b, QPointF topLeft) const
    {
        const double bottom = topLeft.y() + m_lineHeight;
        if (a.y() == b.y() || bottom < std::min(a.y(), b.y()) || bottom > std::max(a.y(), b.y()))
            return topLeft;
        const double lineX = a.x() + (b.x() - a.x()) * (bottom - a.y()) / (b.y() - a.y());
        return {std::max(topLeft.x(), lineX + LabelClearance), topLeft.y()};
    }

    // An arrow up out of the top edge of tank i at a third of its width.
    void upFromTop(int i)
    {
        const QPointF v(at(i).x() + BoxW / 3, at(i).y());
        const QPointF tip = v - QPointF(0, ArrowLength);
        line(v, tip);
        upHead(tip);
    }

    // Where the labels above tank i start: at a third and at two thirds of its width.
    QPointF aboveLeft(int i) const { return at(i) + QPointF(-BoxW / 3 + 300, -2 * ArrowLength); }
    QPointF aboveRight(int i) const
    {
        return at(i) + QPointF(2 * BoxW / 3 + 300, -2 * ArrowLength);
    }

private:
    QPainter& m_p;
    const PlantRecord& m_plant;
    int m_n;
    double m_dx = 0, m_dy = 0;
    QFontMetricsF m_metrics{QFont()};
    double m_ascent = 0, m_lineHeight = 0;
};

// The legend of the chemical diagram: two rows of two marks, each with its text, at the bottom
// left where no tank line runs. Flow and volatilization on the first row, biodegradation and
// the sludge line on the second.
void chemLegend(Drawing& d)
{
    constexpr double Left = 400, Right = 2800; // where the marks of the two columns start
    constexpr double Mark = 550, TextGap = 50; // length of a mark, gap to its text
    constexpr double Row1 = 4340, Row2 = 4700; // tops of the texts of the two rows
    constexpr double MarkDrop = 120;           // a mark's line below its text's top
    d.text({Left, 4100}, QStringLiteral("Legend"));

    d.text({Left + Mark + TextGap, Row1}, QStringLiteral("Flow"));
    d.line({Left, Row1 + MarkDrop}, {Left + Mark, Row1 + MarkDrop});
    d.streamHead({Left + Mark, Row1 + MarkDrop});

    d.text({Right + Mark + TextGap, Row1}, QStringLiteral("Loss by Volatilization"));
    const QPointF up(Right + Mark / 2, Row1 - 40);
    d.line(up + QPointF(0, 280), up);
    d.upHead(up);

    d.text({Left + Mark + TextGap, Row2}, QStringLiteral("Loss by Biodegradation"));
    const QPointF q(Left, Row2 + MarkDrop);
    const QPointF points[] = {q,
                              q + QPointF(45, -67.5),
                              q + QPointF(135, 67.5),
                              q + QPointF(225, -67.5),
                              q + QPointF(315, 67.5),
                              q + QPointF(360, -13.5),
                              q + QPointF(540, -13.5)};
    for (std::size_t k = 1; k < std::size(points); ++k)
        d.line(points[k - 1], points[k]);
    const QPointF tip = points[std::size(points) - 1];
    d.line(tip, tip + QPointF(-120, -50));
    d.line(tip, tip + QPointF(-120, 50));

    // The sludge line: a drop under a tank, then out to the right as wasted sludge (or back to
    // the previous tank as recycled sludge).
    d.text({Right + Mark + TextGap, Row2}, QStringLiteral("Sludge Recycle or Removal"));
    const QPointF drop(Right, Row2 + MarkDrop);
    d.line(drop - QPointF(0, 200), drop);
    d.line(drop, drop + QPointF(Mark, 0));
    d.streamHead(drop + QPointF(Mark, 0));
}

// The zigzag of biodegradation rising from the top edge of tank i at two thirds of its width.
void zigzag(Drawing& d, int i)
{
    const QPointF b = d.at(i) + QPointF(2 * BoxW / 3, 0);
    const auto p = [&](double s, double h) { return b + QPointF(s * ZigStep, -h * ZigHeight); };
    d.line(b, p(2, 0.5));
    d.line(p(2, 0.5), p(2.5, 1.5));
    d.line(p(2.5, 1.5), p(3.5, 0.9));
    d.line(p(3.5, 1.1), p(4, 2.1));
    d.line(p(4, 2.1), p(5, 1.5));
    d.line(p(5, 1.5), p(6, 2.5));
    const QPointF end = p(6, 2.5);
    d.line(end, end + QPointF(0, ZigHeight));
    d.line(end, end + QPointF(-ZigHeight, 30));
}

} // namespace

void PaintChem(QPainter& painter, const SimulationState& state)
{
    const PlantRecord& plant = state.Plant;
    Drawing d(painter, plant);
    if (d.tanks() == 0)
        return;
    const QString m3 = modGeneral::UnitSign(state.General.CubedSign, u'\u00B3');
    const QString gh = QStringLiteral(" g/h");
    const QString pct = QStringLiteral(" %");
    // Fugacity in Pa, or the aquivalence in mol/m3 for a chemical given by partition
    // coefficients, as the results view shows it.
    const QString fugacityUnit =
        QStringLiteral(" ") + modGeneral::FugacityUnit(state.Chemical, state.General);

    chemLegend(d);
    d.boxes([&](int i, double end) {
        const TankRecord& t = d.tank(i);
        const double x = d.at(i).x() + TextOffset;
        end = d.text({x, end + LineGap}, label(t.Fugacity, fugacityUnit));
        end = d.text({x, end + LineGap}, label(t.ConcTotal_gm3, QStringLiteral(" g/m") + m3));
        d.text({x, end + LineGap}, label(t.Amount_g, QStringLiteral(" g")));
    });
    d.influent(label(plant.Tanks[0].InflowFlux_gh, gh));
    for (int i = 0; i < d.tanks(); ++i) {
        const TankRecord& t = d.tank(i);
        d.upFromTop(i);
        d.labels(d.aboveLeft(i),
                 {label(t.Volatilization_gh, gh), label(t.Volatilization_pct, pct)});
        zigzag(d, i);
        d.labels(d.aboveRight(i),
                 {label(t.Biodegradation_gh, gh), label(t.Biodegradation_pct, pct)});
        d.stream(i, label(t.OutflowFlux_gh, gh));
        d.sludge(i, t.RecycleFlux_gh != 0, label(t.RecycleFlux_gh, gh), t.RemoveFlux_gh != 0,
                 {label(t.RemoveFlux_gh, gh), label(t.SludgeRemoval_pct, pct)});
    }
}

void PaintWatAir(QPainter& painter, const SimulationState& state)
{
    const PlantRecord& plant = state.Plant;
    Drawing d(painter, plant);
    if (d.tanks() == 0)
        return;
    const QString unit = QStringLiteral(" m") +
                         modGeneral::UnitSign(state.General.CubedSign, u'\u00B3') +
                         QStringLiteral("/h");

    d.boxes();
    d.influent(label(plant.Tanks[0].InflowWaterFlow, unit));
    for (int i = 0; i < d.tanks(); ++i) {
        const TankRecord& t = d.tank(i);
        if (t.Type == TankAeration) {
            // Air leaves through the surface and is blown in through the bottom.
            d.upFromTop(i);
            d.text(d.aboveLeft(i) + QPointF(0, SecondLine), label(t.AerationRate, unit));
            const QPointF edge = d.at(i) + QPointF(BoxW / 3, BoxH);
            d.line(edge + QPointF(0, ArrowLength), edge);
            d.upHead(edge);
            d.text(edge + QPointF(-TextOffset, ArrowLength + 50), label(t.AerationRate, unit));
        }
        d.stream(i, label(t.OutflowWaterFlow, unit));
        d.sludge(i, t.RecycleWaterFlow != 0, label(t.RecycleWaterFlow, unit),
                 t.RemoveWaterFlow != 0, {label(t.RemoveWaterFlow, unit)});
    }
}

void PaintVSS(QPainter& painter, const SimulationState& state)
{
    const PlantRecord& plant = state.Plant;
    Drawing d(painter, plant);
    if (d.tanks() == 0)
        return;
    const QString gh = QStringLiteral(" g/h");

    d.boxes();
    d.influent(label(plant.Tanks[0].InflowVSSFlow, gh));
    for (int i = 0; i < d.tanks(); ++i) {
        const TankRecord& t = d.tank(i);
        d.stream(i, label(t.OutflowVSSFlow, gh));
        d.sludge(i, t.RecycleWaterFlow != 0, label(t.RecycleVSSFlow, gh), t.RemoveWaterFlow != 0,
                 {label(t.RemoveVSSFlow, gh)});
    }
}

QTransform unitsToDevice(const QPaintDevice& device)
{
    return QTransform::fromScale(device.logicalDpiX() / UnitsPerInch,
                                 device.logicalDpiY() / UnitsPerInch);
}

} // namespace DiagramPainter
