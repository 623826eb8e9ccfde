// SPDX-License-Identifier: GPL-3.0-or-later
// The mass-balance diagrams: the drawing routines are run on a paint device that records every
// line, rectangle and text in drawing units, and the geometry that decides the picture is
// checked against positions worked out by hand for one, two and three tanks.
#include "tests/support/ui_results_simulation.h"
#include "views/DiagramArea.h"
#include "views/DiagramPainter.h"
#include "views/frmDiagram.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextItem>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace ViewTest;

namespace {

struct RecordedText {
    QString text;
    QRectF box; // top-left at the text's position, as wide and high as the text
};

struct Recording {
    std::vector<QLineF> lines;
    std::vector<QRectF> rects;
    std::vector<RecordedText> texts;
};

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(Recording& picture)
        : QPaintEngine(QPaintEngine::AllFeatures), m_picture(picture)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_picture.lines.push_back(m_transform.map(lines[i]));
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_picture.rects.push_back(m_transform.mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        for (int i = 1; i < count; ++i)
            m_picture.lines.push_back(m_transform.map(QLineF(points[i - 1], points[i])));
        if (mode != PolylineMode && count > 2)
            m_picture.lines.push_back(m_transform.map(QLineF(points[count - 1], points[0])));
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QPointF topLeft = m_transform.map(QPointF(p.x(), p.y() - item.ascent()));
        m_picture.texts.push_back(
            {item.text(), QRectF(topLeft, QSizeF(item.width(), item.ascent() + item.descent()))});
    }

private:
    Recording& m_picture;
    QTransform m_transform;
};

// A device in drawing units: 1440 dots per inch over the diagrams' area.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(Recording& picture) : m_engine(picture) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return static_cast<int>(DiagramPainter::AreaWidth);
        case PdmHeight:
            return static_cast<int>(DiagramPainter::AreaHeight);
        case PdmWidthMM:
            return static_cast<int>(DiagramPainter::AreaWidth * 25.4 / 1440);
        case PdmHeightMM:
            return static_cast<int>(DiagramPainter::AreaHeight * 25.4 / 1440);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable RecordingEngine m_engine;
};

using Routine = void (*)(QPainter&, const SimulationState&);

struct NamedRoutine {
    const char* name;
    Routine routine;
};
const NamedRoutine AllDiagrams[] = {{"chemical", DiagramPainter::PaintChem},
                                    {"water and air", DiagramPainter::PaintWatAir},
                                    {"VSS", DiagramPainter::PaintVSS}};

Recording draw(Routine routine, const SimulationState& state)
{
    Recording picture;
    RecordingDevice device(picture);
    QPainter painter(&device);
    routine(painter, state);
    return picture;
}

bool near(QPointF a, QPointF b, double tolerance = 0.5)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// Whether a line joins a and b, drawn either way.
bool hasLine(const Recording& picture, QPointF a, QPointF b)
{
    for (const QLineF& l : picture.lines)
        if ((near(l.p1(), a) && near(l.p2(), b)) || (near(l.p1(), b) && near(l.p2(), a)))
            return true;
    return false;
}

// The text written with its top-left corner at position (within a unit), or null.
const RecordedText* textAt(const Recording& picture, QPointF position)
{
    for (const RecordedText& t : picture.texts)
        if (near(t.box.topLeft(), position, 1.0))
            return &t;
    return nullptr;
}

QString textAtOrNone(const Recording& picture, QPointF position)
{
    const RecordedText* t = textAt(picture, position);
    return t ? t->text : QStringLiteral("<none at %1, %2>").arg(position.x()).arg(position.y());
}

bool crosses(const QLineF& line, const QRectF& box)
{
    if (box.contains(line.p1()) || box.contains(line.p2()))
        return true;
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& edge : edges)
        if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// Top-left corners of the tank boxes, worked out from the steps between tanks:
// dx = 8275/n - 200/n and dy = 4795/n - 2000/n.
std::vector<QPointF> boxCorners(int n)
{
    switch (n) {
    case 1:
        return {{1000, 1000}};
    case 2:
        return {{1000, 1000}, {5037.5, 2397.5}};
    default:
        return {{1000, 1000}, {3691.667, 1931.667}, {6383.333, 2863.333}};
    }
}

// Two settling tanks, the second recycling a fifth of the influent flow to the first.
PlantRecord twoSettlersWithRecycle()
{
    PlantRecord p;
    p.Name = "Two settlers";
    p.NumberOfTanks = 2;
    p.InfluentFlow = 200;
    p.InfluentVSSConc = 120;
    p.MTCLiquid = 0.07f;
    p.MTCGas = 5;
    p.Tanks[0] = tank(TankPrimary, 300, 3, 0.005f, 80);
    p.Tanks[1] = tank(TankSettling, 300, 3, 0.002f, 20);
    p.Tanks[1].UseRecycle = VbTrue;
    p.Tanks[1].RecycleFlow = 0.2f;
    p.Tanks[1].UseRemove = VbTrue;
    p.Tanks[1].RemoveFlow = 0.01f;
    p.Tanks[1].SludgeConc = 6000;
    return p;
}

// One aerated lagoon.
PlantRecord aeratedLagoon()
{
    PlantRecord p;
    p.Name = "Aerated lagoon";
    p.NumberOfTanks = 1;
    p.InfluentFlow = 100;
    p.InfluentVSSConc = 100;
    p.MTCLiquid = 0.07f;
    p.MTCGas = 5;
    p.Tanks[0] = tank(TankLagoonAerated, 4000, 3, 0.002f, 80);
    p.Tanks[0].UseAeration = VbTrue;
    p.Tanks[0].AerationRate = 2000;
    return p;
}

struct FrameCase {
    PlantRecord (*plant)();
    std::vector<const char*> types;
};

// The tank types, so that the test's name reads "... # GetParam() = Primary, Aeration, Settling".
void PrintTo(const FrameCase& c, std::ostream* os)
{
    for (std::size_t i = 0; i < c.types.size(); ++i)
        *os << (i ? ", " : "") << c.types[i];
}

class DiagramFrame : public ::testing::TestWithParam<FrameCase> {};

} // namespace

TEST_P(DiagramFrame, BoxesTypesInfluentAndStreamsStandWhereTheTankCountPutsThem)
{
    const FrameCase& c = GetParam();
    Simulation sim(typeOneChemical(), c.plant());
    const int n = sim.state.Plant.NumberOfTanks;
    const std::vector<QPointF> at = boxCorners(n);
    for (const NamedRoutine& diagram : AllDiagrams) {
        SCOPED_TRACE(diagram.name);
        const Recording picture = draw(diagram.routine, sim.state);

        ASSERT_EQ(picture.rects.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(near(picture.rects[i].topLeft(), at[i])) << "box " << i;
            EXPECT_DOUBLE_EQ(picture.rects[i].width(), 1500);
            EXPECT_DOUBLE_EQ(picture.rects[i].height(), 1350);
            EXPECT_EQ(textAtOrNone(picture, at[i] + QPointF(120, 120)), c.types[i]);
        }

        // Influent: into the first box at a third of its height, the arrowhead at the box.
        EXPECT_TRUE(hasLine(picture, {500, 1450}, {1000, 1450}));
        EXPECT_TRUE(hasLine(picture, {1000, 1450}, {920, 1400}));
        EXPECT_TRUE(hasLine(picture, {1000, 1450}, {920, 1500}));
        EXPECT_NE(textAt(picture, {0, 1570}), nullptr);

        // Each stream runs into the next box at a third of its height; the last leaves to the
        // right with its label under it.
        for (int i = 0; i + 1 < n; ++i)
            EXPECT_TRUE(hasLine(picture, at[i] + QPointF(1500, 450), at[i + 1] + QPointF(0, 450)))
                << "stream " << i;
        const QPointF last = at[n - 1] + QPointF(1500, 450);
        EXPECT_TRUE(hasLine(picture, last, last + QPointF(500, 0)));
        EXPECT_TRUE(hasLine(picture, last + QPointF(500, 0), last + QPointF(420, -50)));
        EXPECT_NE(textAt(picture, last + QPointF(120, 120)), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OneTwoThreeTanks, DiagramFrame,
    ::testing::Values(FrameCase{onePrimaryTank, {"Primary"}},
                      FrameCase{twoLagoons, {"Lagoon", "Lagoon"}},
                      FrameCase{activatedSludge, {"Primary", "Aeration", "Settling"}}),
    [](const auto& info) { return "Tanks" + std::to_string(info.param.types.size()); });

TEST(Diagrams, OneTankHasNoSlantedStream)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    const Recording picture = draw(DiagramPainter::PaintVSS, sim.state);
    for (const QLineF& l : picture.lines)
        EXPECT_TRUE(std::abs(l.dx()) < 130 || std::abs(l.dy()) < 60)
            << "slanted line from " << l.x1() << "," << l.y1() << " to " << l.x2() << "," << l.y2();
}

TEST(Diagrams, SludgeLinesHangUnderTanksThatWasteOrRecycleAndNeverUnderAeration)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    // Recycle quantities on the first tank and on the aeration tank must not draw anything.
    sim.state.Plant.Tanks[0].RecycleFlux_gh = 5;
    sim.state.Plant.Tanks[0].RecycleWaterFlow = 5;
    sim.state.Plant.Tanks[1].RecycleFlux_gh = 5;
    sim.state.Plant.Tanks[1].RecycleWaterFlow = 5;
    const std::vector<QPointF> at = boxCorners(3);
    for (const NamedRoutine& diagram : AllDiagrams) {
        SCOPED_TRACE(diagram.name);
        const Recording picture = draw(diagram.routine, sim.state);
        for (int i = 0; i < 3; ++i) {
            const QPointF top = at[i] + QPointF(500, 1350);
            const QPointF drop = top + QPointF(0, 750);
            EXPECT_EQ(hasLine(picture, top, drop), i != 1) << "drop under tank " << i;
            EXPECT_EQ(hasLine(picture, drop, drop + QPointF(500, 0)), i != 1)
                << "removal under tank " << i;
            // A recycle line runs from the drop to the bottom of the previous box.
            const QPointF previous = i > 0 ? at[i - 1] + QPointF(1000, 1350) : QPointF(0, 1350);
            EXPECT_EQ(hasLine(picture, drop, previous), i == 2) << "recycle from tank " << i;
        }
        // The first tank's drop carries only the removal arrow.
        int fromFirstDrop = 0;
        for (const QLineF& l : picture.lines)
            fromFirstDrop += near(l.p1(), {1500, 3100}) || near(l.p2(), {1500, 3100});
        EXPECT_EQ(fromFirstDrop, 2);
    }
}

TEST(Diagrams, NoSludgeLinesWhenTheTankCarriesNoChemical)
{
    // As when the influent carries no chemical: no chemical leaves with any sludge, while
    // water and solids still do.
    Simulation sim(typeOneChemical(), activatedSludge());
    for (TankRecord& t : sim.state.Plant.Tanks)
        t.RecycleFlux_gh = t.RemoveFlux_gh = 0;
    ASSERT_GT(sim.state.Plant.Tanks[2].RemoveWaterFlow, 0);
    ASSERT_GT(sim.state.Plant.Tanks[2].RecycleVSSFlow, 0);
    const std::vector<QPointF> at = boxCorners(3);
    for (const NamedRoutine& diagram : AllDiagrams) {
        SCOPED_TRACE(diagram.name);
        const Recording picture = draw(diagram.routine, sim.state);
        for (int i = 0; i < 3; ++i) {
            const QPointF top = at[i] + QPointF(500, 1350);
            EXPECT_FALSE(hasLine(picture, top, top + QPointF(0, 750))) << "tank " << i;
        }
    }
}

TEST(Diagrams, AirArrowsOnlyOnAerationTanks)
{
    struct Case {
        PlantRecord (*plant)();
        int tank;
        bool air;
    };
    const Case cases[] = {{activatedSludge, 0, false},
                          {activatedSludge, 1, true},
                          {activatedSludge, 2, false},
                          {aeratedLagoon, 0, false}};
    for (const Case& c : cases) {
        Simulation sim(typeOneChemical(), c.plant());
        SCOPED_TRACE(sim.state.Plant.Name + " tank " + std::to_string(c.tank));
        const Recording picture = draw(DiagramPainter::PaintWatAir, sim.state);
        const QPointF at = boxCorners(sim.state.Plant.NumberOfTanks)[c.tank];
        const QPointF top = at + QPointF(500, 0);
        const QPointF bottom = at + QPointF(500, 1350);
        EXPECT_EQ(hasLine(picture, top, top - QPointF(0, 500)), c.air);
        EXPECT_EQ(hasLine(picture, top - QPointF(0, 500), top - QPointF(45, 410)), c.air);
        EXPECT_EQ(hasLine(picture, bottom + QPointF(0, 500), bottom), c.air);
        EXPECT_EQ(hasLine(picture, bottom, bottom + QPointF(45, 90)), c.air);
        if (c.air) {
            EXPECT_EQ(textAtOrNone(picture, at + QPointF(-200, -760)), "30000 m\u00B3/h");
            EXPECT_EQ(textAtOrNone(picture, at + QPointF(380, 1900)), "30000 m\u00B3/h");
        }
    }
}

TEST(Diagrams, LabelsCarryTheirFlowsAndUnits)
{
    // 1000 m3/h of influent at 1 g/m3 and 150 g/m3 of VSS; the primary tank wastes 0.5 % of
    // the flow, the settler recycles half of it and wastes 1 %.
    Simulation sim(typeOneChemical(), activatedSludge());
    const std::vector<QPointF> at = boxCorners(3);
    struct Case {
        Routine routine;
        QPointF position;
        QString text;
    };
    const Case cases[] = {
        {DiagramPainter::PaintChem, {0, 1570}, "1000 g/h"},
        {DiagramPainter::PaintWatAir, {0, 1570}, "1000 m\u00B3/h"},
        {DiagramPainter::PaintVSS, {0, 1570}, "1.50E+05 g/h"},
        {DiagramPainter::PaintWatAir, {1620, 2850}, "5.00 m\u00B3/h"},
        {DiagramPainter::PaintWatAir, at[2] + QPointF(620, 1850), "10.0 m\u00B3/h"},
        {DiagramPainter::PaintChem, {400, 4100}, "Legend"},
        {DiagramPainter::PaintChem, {1000, 4340}, "Flow"},
        {DiagramPainter::PaintChem, {3400, 4340}, "Loss by Volatilization"},
        {DiagramPainter::PaintChem, {1000, 4700}, "Loss by Biodegradation"},
        {DiagramPainter::PaintChem, {3400, 4700}, "Sludge Recycle or Removal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textAtOrNone(draw(c.routine, sim.state), c.position), c.text);

    bool recycleLabel = false;
    for (const RecordedText& t : draw(DiagramPainter::PaintWatAir, sim.state).texts)
        recycleLabel = recycleLabel || t.text == "500 m\u00B3/h";
    EXPECT_TRUE(recycleLabel);
    EXPECT_EQ(textAt(draw(DiagramPainter::PaintWatAir, sim.state), {400, 4100}), nullptr);
}

TEST(Diagrams, ChemicalLabelsStandAboveBesideAndUnderEachTank)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    TankRecord& t = sim.state.Plant.Tanks[0];
    // Values whose display forms are known, including the scientific band below 0.01.
    t.Volatilization_gh = 12.5f;
    t.Volatilization_pct = 1.25f;
    t.Biodegradation_gh = 250;
    t.Biodegradation_pct = 25;
    t.OutflowFlux_gh = 0.005f;
    t.RemoveFlux_gh = 0.5f;
    t.SludgeRemoval_pct = 0.05f;
    const Recording picture = draw(DiagramPainter::PaintChem, sim.state);
    EXPECT_EQ(textAtOrNone(picture, {800, 0}), "12.5 g/h");
    EXPECT_EQ(textAtOrNone(picture, {800, 240}), "1.25 %");
    EXPECT_EQ(textAtOrNone(picture, {2300, 0}), "250 g/h");
    EXPECT_EQ(textAtOrNone(picture, {2300, 240}), "25.0 %");
    EXPECT_EQ(textAtOrNone(picture, {2620, 1570}), "5.00E-03 g/h");
    EXPECT_EQ(textAtOrNone(picture, {1620, 2610}), "0.500 g/h");
    EXPECT_EQ(textAtOrNone(picture, {1620, 2850}), "0.0500 %");
}

TEST(Diagrams, BoxesListFugacityConcentrationAndAmountOneLineApart)
{
    struct Case {
        ChemicalRecord (*chemical)();
        QString fugacityUnit;
    };
    const Case cases[] = {
        {typeOneChemical, " Pa"}, {typeTwoChemical, " mol/m\u00B3"}, {typeThreeReadyTest, " Pa"}};
    for (const Case& c : cases) {
        Simulation sim(c.chemical(), onePrimaryTank());
        SCOPED_TRACE(sim.state.Chemical.Name);
        const Recording picture = draw(DiagramPainter::PaintChem, sim.state);
        std::vector<RecordedText> inBox;
        for (const RecordedText& t : picture.texts)
            if (std::abs(t.box.left() - 1120) < 1)
                inBox.push_back(t);
        ASSERT_EQ(inBox.size(), 4u);
        EXPECT_EQ(inBox[0].text, "Primary");
        EXPECT_TRUE(inBox[1].text.endsWith(c.fugacityUnit)) << inBox[1].text.toStdString();
        EXPECT_TRUE(inBox[2].text.endsWith(" g/m\u00B3")) << inBox[2].text.toStdString();
        EXPECT_TRUE(inBox[3].text.endsWith(" g")) << inBox[3].text.toStdString();
        for (std::size_t k = 1; k < inBox.size(); ++k)
            EXPECT_NEAR(inBox[k].box.top() - inBox[k - 1].box.top(),
                        inBox[k - 1].box.height() + 100, 2);
        EXPECT_LT(inBox[3].box.bottom(), 1000 + 1350);
    }
}

TEST(Diagrams, NoLabelRunsThroughALine)
{
    const std::vector<PlantRecord (*)()> plants = {onePrimaryTank, twoLagoons,
                                                   twoSettlersWithRecycle, activatedSludge};
    for (auto plant : plants) {
        Simulation sim(typeOneChemical(), plant());
        for (const NamedRoutine& diagram : AllDiagrams) {
            SCOPED_TRACE(sim.state.Plant.Name + ", " + diagram.name);
            const Recording picture = draw(diagram.routine, sim.state);
            for (const RecordedText& t : picture.texts) {
                const QRectF inner = t.box.adjusted(2, 2, -2, -2);
                for (const QLineF& l : picture.lines)
                    EXPECT_FALSE(crosses(l, inner))
                        << t.text.toStdString() << " crossed by " << l.x1() << "," << l.y1()
                        << " - " << l.x2() << "," << l.y2();
                for (const QRectF& r : picture.rects)
                    for (const QLineF& edge :
                         {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                          QLineF(r.bottomRight(), r.bottomLeft()),
                          QLineF(r.bottomLeft(), r.topLeft())})
                        EXPECT_FALSE(crosses(edge, inner)) << t.text.toStdString();
            }
        }
    }
}

TEST(Diagrams, NothingIsDrawnWithoutTanks)
{
    SimulationState state;
    for (const NamedRoutine& diagram : AllDiagrams) {
        const Recording picture = draw(diagram.routine, state);
        EXPECT_TRUE(picture.lines.empty() && picture.rects.empty() && picture.texts.empty());
    }
}

TEST(DiagramWindow, OptionsShowOneAreaWithItsTitle)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    sim.state.General.VersionText = "Version 2.11";
    frmDiagram window(sim.context);
    EXPECT_EQ(label(window, "lblModelName"), "Fendra Model");
    EXPECT_EQ(label(window, "lblVersion"), "Version 2.11");
    EXPECT_EQ(label(window, "lblChemName"), "Naphthalene-like in Activated sludge");

    const char* titles[] = {"Chemical Mass Balance", "Water and Air Flow",
                            "Volatile Suspended Solids (VSS) Mass Balance"};
    auto shown = [&](int index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(label(window, "lblBalance"), titles[index]);
        for (int i = 0; i < 3; ++i) {
            auto* area = window.findChild<DiagramArea*>(QStringLiteral("picDiagram(%1)").arg(i));
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(!area->isHidden(), i == index);
        }
    };
    shown(0); // the chemical diagram opens first
    for (int index : {2, 1, 0}) {
        window.findChild<QRadioButton*>(QStringLiteral("optDiag(%1)").arg(index))->click();
        shown(index);
    }
}

TEST(DiagramWindow, HelpOpensTheDiagramsTopicWithoutGreyingATitle)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    frmDiagram window(sim.context);
    window.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(sim.helpCalls, 1);
    EXPECT_EQ(sim.state.General.HelpTopic, 43);
    EXPECT_EQ(sim.helpCallerTitle, nullptr);
}
