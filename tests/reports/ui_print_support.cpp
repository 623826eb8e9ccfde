#include "PrintTestSupport.h"

#include "modFendraCalcs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace PrintTest {

namespace {

TankRecord tank(TankType type, float area, float depth, float fraction, float outflowVss)
{
    TankRecord k;
    k.Type = type;
    k.Area = area;
    k.Depth = depth;
    k.BiosolidsFraction = fraction;
    k.OutflowVSSConc = outflowVss;
    return k;
}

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

ChemicalRecord typeOneChemical()
{
    ChemicalRecord c;
    c.Name = "Test type 1";
    c.Type = 1;
    c.MolarMass = 128.2f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 31.0f;
    c.VapourPressure = 10.4f;
    c.logKow = 3.3f;
    c.HalfLife_h = {100, 8, 8, 200, 1000};
    return c;
}

ChemicalRecord typeTwoChemical()
{
    ChemicalRecord c;
    c.Name = "Test type 2";
    c.Type = 2;
    c.MolarMass = 100;
    c.DataTemperature_C = 25;
    c.Kaw = 0.01f;
    c.Ksw = 500;
    c.HalfLife_h = {10, 10, 10, 10, 10};
    return c;
}

ChemicalRecord typeThreeReadyTest(float readyTest)
{
    ChemicalRecord c;
    c.Name = "Test type 3";
    c.Type = 3;
    c.MolarMass = 200;
    c.DataTemperature_C = 20;
    c.Kwa = 50;
    c.Ksa = 1e5f;
    c.UseReadyTest = VbTrue;
    c.ReadyTestValue = readyTest;
    return c;
}

PlantRecord onePrimaryTank()
{
    PlantRecord p;
    p.Name = "One tank";
    p.NumberOfTanks = 1;
    p.InfluentFlow = 100;
    p.InfluentVSSConc = 100;
    p.MTCLiquid = 0.1f;
    p.MTCGas = 10;
    p.Tanks[0] = tank(TankPrimary, 100, 4, 0.01f, 50);
    return p;
}

PlantRecord activatedSludge()
{
    PlantRecord p;
    p.Name = "Activated sludge";
    p.NumberOfTanks = 3;
    p.InfluentFlow = 1000;
    p.InfluentVSSConc = 150;
    p.MTCLiquid = 0.07f;
    p.MTCGas = 5;
    p.Tanks[0] = tank(TankPrimary, 400, 3, 0.005f, 90);
    p.Tanks[0].UseRemove = VbTrue;
    p.Tanks[0].RemoveFlow = 0.005f;
    p.Tanks[0].SludgeConc = 20000;
    p.Tanks[1] = tank(TankAeration, 1000, 4, 0.002f, 2500);
    p.Tanks[1].UseAeration = VbTrue;
    p.Tanks[1].AerationRate = 30000;
    p.Tanks[2] = tank(TankSettling, 600, 3.5f, 0.002f, 15);
    p.Tanks[2].UseRecycle = VbTrue;
    p.Tanks[2].RecycleFlow = 0.5f;
    p.Tanks[2].UseRemove = VbTrue;
    p.Tanks[2].RemoveFlow = 0.01f;
    p.Tanks[2].SludgeConc = 8000;
    return p;
}

PlantRecord unaeratedLagoons()
{
    PlantRecord p;
    p.Name = "Lagoons";
    p.NumberOfTanks = 2;
    p.InfluentFlow = 50;
    p.InfluentVSSConc = 120;
    p.MTCLiquid = 0.05f;
    p.MTCGas = 5;
    p.Tanks[0] = tank(TankPrimary, 200, 2, 0.01f, 60);
    p.Tanks[1] = tank(TankLagoonFacultative, 5000, 1.5f, 0.001f, 30);
    return p;
}

SimulationState computed(ChemicalRecord chem, PlantRecord plant, float inflow_gm3)
{
    SimulationState s;
    s.Chemical = std::move(chem);
    s.Plant = std::move(plant);
    s.Totals.InflowChemConc_gm3 = inflow_gm3;
    const auto result = modFendraCalcs::ComputeSimulation(s.Chemical, s.Plant, s.Totals,
                                                          s.General.ReadyTestHalfLives);
    EXPECT_TRUE(result.Finished) << result.Message;
    return s;
}

Document readPdf(const QString& path)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, "-"});
    static const QRegularExpression pageRe(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>(.*?)</word>"));
    Document doc;
    for (auto pages = pageRe.globalMatch(html); pages.hasNext();) {
        std::vector<Word> words;
        const QString body = pages.next().captured(1);
        for (auto it = wordRe.globalMatch(body); it.hasNext();) {
            const auto m = it.next();
            words.push_back(
                {unescape(m.captured(3)), m.captured(1).toDouble(), m.captured(2).toDouble()});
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
