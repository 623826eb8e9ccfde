// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/modPrintReport.h"

#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modConditions.h"
#include "model/modPlausibility.h"
#include "reports/ReportPrinter.h"
#include "shell/AppContext.h"
#include "views/DiagramPainter.h"
#include "views/frmChartPrint.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <array>

namespace modPrintReport {

namespace {

// text, or its beginning and end around "…" where it is wider than width points in the
// printer's current font.
QString elidedToWidth(const ReportPrinter& rp, const QString& text, double width)
{
    // Widths are measured in whatever font is set at the call, so the caller must set size and
    // bold first, as PrintDiag does. Text that fits comes back unchanged.
    if (rp.textWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("\u2026");
    // keep is the number of original characters still shown. It counts down one at a time, so the
    // first fit is the longest. The front gets the odd character: keep 5 of "abcdefgh" gives
    // "abc", the dots and "gh".
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString shown = text.left((keep + 1) / 2) + dots + text.right(keep / 2);
        if (rp.textWidth(shown) <= width)
            return shown;
    }
    // Reached when not even one character fits beside the dots. They are returned without a
    // further check, so the result may be wider than width, but it is not empty.
    return dots;
}

// Top of the text on every page, and of the page number lines of the diagram pages, in points.
constexpr double PageTop = 45.0;
// Ten points above PageTop, so the number line stands above a title set at PageTop.
constexpr double DiagramNumberTop = 35.0;
// The diagrams: their place on the diagram pages and their height, in points.
constexpr double DiagramLeft = 50.0;
// PrintDiag stacks the two diagrams of its second page by this height, so a change to the
// painter's area moves the lower title and picture along with it.
constexpr double DiagramHeight = DiagramPainter::AreaHeight / 20.0;

using Cols = std::array<int, 3>;

// Which tanks of a row print in italics: the inputs of every tank, or only the first tank's
// inflow, which is the plant influent.
enum class Italics { None, All, FirstTank };

// The records hold std::string and the printer takes QString. The bytes are read as UTF-8.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The unit texts of the report.
struct Units {
    // Members are initialised in the order they are declared, and the composed units below are
    // built from cubed and squared. These three must therefore stay first.
    QString cubed, squared, degree;
    QString m3h, gm3, molm3, m2, m3, kgm3;

    // Each sign comes from modGeneral::UnitSign, given the record's own sign and a Unicode
    // character. Where that yields the superscript three, m3h reads "m³/h". The report functions
    // build a Units of their own from state.General when they need one.
    explicit Units(const GeneralValues& g)
        : cubed(modGeneral::UnitSign(g.CubedSign, u'\u00B3')),
          squared(modGeneral::UnitSign(g.SquaredSign, u'\u00B2')),
          degree(modGeneral::UnitSign(g.DegreeSign, u'\u00B0')), m3h("m" + cubed + "/h"),
          gm3("g/m" + cubed), molm3("mol/m" + cubed), m2("m" + squared), m3("m" + cubed),
          kgm3("kg/m" + cubed)
    {
    }
};

// The number format of calculated values throughout the report. Changing it here changes the
// tables, the conditions and the mass balance together.
QString num(float value)
{
    return NumberText::FormatForDisplay(value);
}

// The general decimal form of a value, without a fixed pattern.
QString plain(float value)
{
    return NumberText::EntryForm(value);
}

// Valid codes run from 0 to NumberOfTankTypes - 1. A code outside that range gives an empty text
// instead of an index past the name table, so the type line shows a blank at that tank's column.
QString typeName(std::int32_t type)
{
    if (type >= 0 && type < NumberOfTankTypes)
        return QString::fromLatin1(TankTypeNames[static_cast<std::size_t>(type)]);
    return {};
}

// The bound for the loops over tanks. Column sets hold three entries, so a record that says 5 is
// printed with three tanks, and one that says -1 with none.
int tanksInUse(const PlantRecord& plant)
{
    return std::clamp<int>(plant.NumberOfTanks, 0, 3);
}

// There is no range check here. Callers keep t below tanksInUse.
const TankRecord& tank(const PlantRecord& plant, int t)
{
    return plant.Tanks[static_cast<std::size_t>(t)];
}

// Underlining is switched off before the line ends, so the text that follows starts plain and
// callers need not reset it.
void underlined(ReportPrinter& rp, const QString& title)
{
    rp.underline(true).margin().text(title).underline(false).endLine();
}

// "Tank 1" to "Tank n" at the heading columns; the line is left open for the caller to end.
void tankHeadings(ReportPrinter& rp, int n, const Cols& cols)
{
    // Tanks are indexed from 0 and numbered from 1 on paper. n must not exceed the three entries
    // of cols.
    for (int t = 0; t < n; ++t)
        rp.column(cols[static_cast<std::size_t>(t)]).text(QStringLiteral("Tank %1").arg(t + 1));
}

// The tank-type names at the value columns, with an optional unit at the margin.
void typeLine(ReportPrinter& rp, const PlantRecord& plant, const Cols& cols, bool inItalics,
              const QString& unit = {})
{
    // The unit shares the line with the type names, which saves a line in tables whose rows carry
    // no unit of their own.
    if (!unit.isEmpty())
        rp.margin().text(unit);
    for (int t = 0; t < tanksInUse(plant); ++t) {
        rp.column(cols[static_cast<std::size_t>(t)]);
        const QString name = typeName(tank(plant, t).Type);
        inItalics ? rp.italicText(name) : rp.text(name);
    }
    rp.endLine();
}

// Headings line and type-name line of a tank table.
void tankTableTop(ReportPrinter& rp, const PlantRecord& plant, const Cols& cols, bool inItalics,
                  const QString& unitOnTypeLine = {})
{
    // The headings leave their line open, so a caller may already have put a unit at the margin of
    // that line, as PrintResultsZ and PrintD do. The two lines must stay in this order.
    tankHeadings(rp, tanksInUse(plant), cols);
    rp.endLine();
    typeLine(rp, plant, cols, inItalics, unitOnTypeLine);
}

// One row of a tank table: the label at the margin, tank t's value at the t-th column and,
// when given, the unit at unitColumn.
void tankRow(ReportPrinter& rp, const QString& label, const PlantRecord& plant, const Cols& cols,
             TankField field, Italics italics = Italics::None, const QString& unit = {},
             int unitColumn = 0)
{
    rp.margin().text(label);
    for (int t = 0; t < tanksInUse(plant); ++t) {
        rp.column(cols[static_cast<std::size_t>(t)]);
        // field is a pointer to a member, so this one function prints any float quantity of a
        // tank. The caller names the quantity, for example &TankRecord::Area.
        const QString value = num(tank(plant, t).*field);
        // With FirstTank and three tanks, the first value is italic and the other two upright,
        // because the later inflows are computed rather than entered.
        const bool inItalics = italics == Italics::All || (italics == Italics::FirstTank && t == 0);
        inItalics ? rp.italicText(value) : rp.text(value);
    }
    // unitColumn is read only when there is a unit, so its default of 0 has no effect on rows
    // without one.
    if (!unit.isEmpty())
        rp.column(unitColumn).text(unit);
    rp.endLine();
}

// A table row as data. The tables below fill it by position, so the members must keep this order.
// Leaving out the last one gives an upright row.
struct Row {
    // Read as Latin-1, so labels must keep to that character set.
    const char* label;
    TankField field;
    Italics italics = Italics::None;
};

// Rows print in the order of the array, and N follows from its length. No unit is passed on, so
// the caller has to print the unit above the block or on its heading lines.
template <std::size_t N>
void tankRows(ReportPrinter& rp, const PlantRecord& plant, const Cols& cols,
              const std::array<Row, N>& rows)
{
    for (const Row& row : rows)
        tankRow(rp, QString::fromLatin1(row.label), plant, cols, row.field, row.italics);
}

// The heading of a table page: "Page p of n" at column 116.
void tablePageHeading(ReportPrinter& rp, int page, int pages)
{
    // A page can break in the middle of a wrapped name set in size 12, so the font is set here
    // from scratch and not taken over from the text being printed.
    rp.size(10).bold(false).italic(false).underline(false).setY(PageTop);
    rp.column(116).text(QStringLiteral("Page %1 of %2").arg(page).arg(pages)).endLine();
}

// Prints the texts held in the stamp and does not read the clock, so the table pages and the
// diagram page of one report show the same time. Callers test stamp.printed() first.
void dateLine(ReportPrinter& rp, const Stamp& stamp)
{
    rp.margin().text("Date:  " + stamp.date).column(45).text("Time:  " + stamp.time).endLine();
}

// The text columns of the assessment figures' captions and values on page 1.
constexpr int FiguresColumn = 52;
// The leftmost place for the values. printFigures moves them further right when a caption is too
// wide for it.
constexpr int FiguresValueColumn = 84;
// One point smaller than the block's title.
constexpr double FiguresPoints = 9;

// The figures an assessment reports, one block at the top right of page 1 from top on, beside
// the heading lines, which never run into that half of the page: the effluent, the sludge on its
// solids and with its liquor, and the receiving water at the simulation's dilution. The lines
// below keep their places.
// The block ends by bottom: its lines move closer together when the title and the four figures
// would run below it at their usual spacing.
void printFigures(ReportPrinter& rp, const SimulationState& state, double top, double bottom)
{
    // Needed here for its cubed sign, which goes into the figures' units together with the micro
    // sign.
    const Units u(state.General);
    const AssessmentText::Signs signs{u.cubed,
                                      modGeneral::UnitSign(state.General.MicroSign, u'\u00B5')};
    rp.size(10).setY(top);
    rp.column(FiguresColumn).underline(true).text(QStringLiteral("Assessment Figures"));
    rp.underline(false).endLine();
    // The figures are worked out from the plant, the totals and the dilution at the time of
    // printing. They are not read from stored results, so they agree with the state handed in.
    const std::vector<AssessmentText::Row> rows = AssessmentText::Rows(
        modAssessment::Compute(state.Plant, state.Totals, state.Dilution), signs);
    // The figures in 9 points under the title's columns, so that the longest caption and its
    // value stay within the page; the values stand in one column past the longest caption.
    const double captionX = rp.columnX(FiguresColumn);
    double valueX = rp.columnX(FiguresValueColumn);
    rp.size(FiguresPoints);
    // Measured after the size is set to 9 points, the size the captions are printed in. Two blanks
    // are added to each caption so that the longest one still has a gap before its value.
    for (const AssessmentText::Row& row : rows)
        valueX = std::max(valueX, captionX + rp.textWidth(row.caption + QStringLiteral("  ")));
    // The divisor counts the title line along with the figures. Four figures in a height of 50
    // points give 50 / 5 = 10 points a line, used if the normal line height is greater. The added
    // 1 also keeps the divisor above zero when there are no figures.
    const double step = std::min(rp.lineHeight(), (bottom - top) / double(rows.size() + 1));
    double y = top;
    for (const AssessmentText::Row& row : rows) {
        // Advanced before drawing, so the first figure stands one step below the title. The
        // position is set anew for each row, which overrides the normal advance of endLine.
        y += step;
        rp.setY(y);
        rp.setX(captionX).text(row.caption).setX(valueX).text(row.value).endLine();
    }
    // Leaves the printer one step below the last figure, at or above bottom, and back in size 10
    // for the heading lines that follow.
    rp.size(10).setY(y + step);
}

} // namespace

// Uses the system's locale, so the date is written the way the user's machine writes dates.
QString CurrentDateText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// Follows the same locale rule as CurrentDateText. For a date and time that belong together use
// CurrentStamp, which reads the clock once.
QString CurrentTimeText()
{
    return QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
}

// One reading of the clock serves all three members. Two separate readings around midnight could
// join the old day's date to the new day's time.
Stamp CurrentStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return {locale.toString(now.date(), QLocale::ShortFormat),
            locale.toString(now.time(), QLocale::ShortFormat), now};
}

namespace {

// The table pages, each page after the first headed "Page p of pages" (pages 0 while they are
// only being counted), also where a long name or comment pushes text onto a further page.
void printTablePages(ReportPrinter& rp, const SimulationState& state, const Stamp& stamp, int pages,
                     const modSimDocument::Sources& sources)
{
    // Page numbers in the heading are relative to this page: if the tables begin on the device's
    // page 4, its page 5 is headed as page 2.
    const int first = rp.pageNumber();
    // Set after the first page has begun, which is why that page has no such heading. The values
    // are captured by copy because the function is kept by the printer and called at later page
    // breaks.
    rp.setPageHeading([first, pages](ReportPrinter& p) {
        tablePageHeading(p, p.pageNumber() - first + 1, pages);
    });
    const GeneralValues& g = state.General;
    // Every font attribute is set, since the caller may have left others in force.
    rp.bold(false).italic(false).underline(false).size(14).setY(PageTop);
    rp.margin().text(QStringLiteral("FENDRA MODEL")).endLine();
    rp.size(10).margin().text(qs(g.VersionText) + "  " + qs(g.VersionDate)).endLine();
    rp.margin().italicText(QStringLiteral("Input values are in italics.")).endLine();
    rp.endLine();
    // The heading lines are drawn first because their height is the limit for the figures. The
    // printer then goes back up to PageTop to draw the figures beside them.
    const double belowHeading = rp.y();
    printFigures(rp, state, PageTop, belowHeading);
    // Continues below whichever of the two halves reaches further down, so the full-width lines
    // that follow cross neither.
    rp.setY(std::max(belowHeading, rp.y()));
    rp.margin().text(QStringLiteral("Simulation ID:  ")).wrappedText(qs(g.SimID), true).endLine();
    if (!g.Comments.empty())
        rp.margin()
            .text(QStringLiteral("Additional Description/Comments:  "))
            .wrappedText(qs(g.Comments), true)
            .endLine();
    // Without a printed stamp the line is left out altogether, and the text below moves up.
    if (stamp.printed())
        dateLine(rp, stamp);
    rp.endLine();
    // A long name continues on the next lines under itself, and so do the words after it that
    // say the entry computed is not its stored row.
    const auto named = [](const std::string& name, modSimDocument::StoredState stored) {
        // Words are added in brackets only when there are some. A name "Plant A" with the words
        // "edited" would print as "Plant A (edited)".
        const QString words = modSimDocument::StoredStateWords(stored);
        return words.isEmpty() ? qs(name) : qs(name) + QStringLiteral(" (") + words + u')';
    };
    rp.size(12).margin().text(QStringLiteral("CHEMICAL NAME:"));
    // The last argument is where continued lines begin. It is the same column as the first line,
    // so a long name does not run back under its caption.
    rp.column(40)
        .wrappedText(named(state.Chemical.Name, sources.chemical), true, rp.columnX(40))
        .endLine();
    rp.margin().text(QStringLiteral("TREATMENT PLANT NAME:"));
    rp.column(40)
        .wrappedText(named(state.Plant.Name, sources.plant), true, rp.columnX(40))
        .endLine();
    rp.endLine();

    // The three calls of newPage make four pages at the least: parameters, streams with sources,
    // results by tank, and stream results. Wrapped text can add more, which is why the total is
    // counted and not fixed. A section moved across a break changes which tables share a page.
    PrintChem(rp, state);
    PrintTreat1(rp, state);
    rp.newPage();
    PrintTreat2(rp, state);
    // Below the tanks' table, where the page has room.
    PrintSources(rp, state, sources);
    rp.newPage();
    PrintMassBalance(rp, state);
    PrintResultsTanks(rp, state);
    PrintResultsZ(rp, state);
    rp.newPage();
    PrintFlowRates(rp, state);
    PrintConc(rp, state);
    PrintD(rp, state);
    // The heading must not stay in force, because the diagram and chart pages that may follow in
    // the same document carry no table page number.
    rp.setPageHeading({});
}

// How many pages the table pages take on a device laid out like device: they are drawn once
// on a scratch PDF of the same page layout and resolution.
int countTablePages(const QPagedPaintDevice& device, const SimulationState& state,
                    const Stamp& stamp, const modSimDocument::Sources& sources)
{
    // Only the page count is wanted. The PDF written into this buffer is dropped on return.
    QBuffer scratch;
    scratch.open(QIODevice::WriteOnly);
    QPdfWriter writer(&scratch);
    // Resolution and page layout must match the real device, or lines would wrap and pages break
    // at other places and the count would be wrong.
    writer.setResolution(device.logicalDpiX());
    writer.setPageLayout(device.pageLayout());
    QPainter painter(&writer);
    // A printer of its own, so neither the position nor the page number of the real one is touched
    // by the counting.
    ReportPrinter counter(painter, writer);
    // The drawing must be given the same state, stamp and sources as the real one, since each can
    // add lines. The total of 0 appears only in the heading text, which takes one line whatever
    // the number is.
    printTablePages(counter, state, stamp, 0, sources);
    // Ended while the writer and its buffer still exist. The page number read afterwards is held
    // by the counter and needs no active painter.
    painter.end();
    return counter.pageNumber();
}

} // namespace

// Gathers the texts in a fixed order, chemical first and then plant, without drawing anything. An
// empty result tells PrintSources to print nothing.
std::vector<SourceLine> SourceLines(const SimulationState& state,
                                    const modSimDocument::Sources& sources)
{
    using namespace InputFields;
    std::vector<SourceLine> lines;
    const auto add = [&lines](const QString& caption, const std::string& text) {
        // Empty texts are dropped here, so no caption is printed without its text and the callers
        // below need not test.
        if (!text.empty())
            lines.push_back({caption, qs(text)});
    };
    const ChemicalRecord& c = state.Chemical;
    add(QStringLiteral("CAS number"), c.CAS);
    add(QStringLiteral("SMILES"), c.SMILES);
    // A negative sourceOf marks a text field that is not the source of a value, and it is skipped
    // before UsesSource is asked. The CAS number, SMILES and notes are added by name outside this
    // loop.
    for (const TextField& f : ChemicalTextFields) {
        // Only the sources of the values this chemical's type and biodegradation choice use.
        if (f.sourceOf < 0 || !UsesSource(c, f))
            continue;
        add(QLatin1String(f.label), c.*f.chemical);
    }
    add(QStringLiteral("Chemical notes"), c.Notes);
    const PlantRecord& p = state.Plant;
    add(QStringLiteral("Plant location"), p.Location);
    // The source text is left out when the plant computed differs from its stored row. The
    // location and the notes are still listed.
    if (sources.plant != modSimDocument::StoredState::DiffersFromStored)
        add(QStringLiteral("Plant data"), p.Source);
    add(QStringLiteral("Plant notes"), p.Notes);
    return lines;
}

// Called with the tables of the second page, after PrintTreat2. It begins with a blank line, so it
// can follow any table.
void PrintSources(ReportPrinter& rp, const SimulationState& state,
                  const modSimDocument::Sources& sources)
{
    const std::vector<SourceLine> lines = SourceLines(state, sources);
    // Without lines there is no heading either, so the section leaves no trace on the page.
    if (lines.empty())
        return;
    rp.endLine();
    rp.size(10);
    underlined(rp, QStringLiteral("Data Sources"));
    rp.endLine();
    // The texts start in one column past the longest caption, so that no caption runs into
    // its text.
    double textX = rp.columnX(22);
    // A first pass over all captions is needed because the text column must be known before the
    // first line is drawn. Column 22 is the least, and a wider caption moves every text right. The
    // size of 10 set above must hold for both passes.
    for (const SourceLine& line : lines)
        textX =
            std::max(textX, rp.margin().x() + rp.textWidth(line.caption + QStringLiteral("  ")));
    for (const SourceLine& line : lines) {
        rp.margin().text(line.caption);
        // A long text continues under itself; line breaks of notes are read as blanks.
        rp.setX(textX)
            .wrappedText(QString(line.text).replace(QLatin1Char('\n'), QLatin1Char(' ')), false,
                         textX)
            .endLine();
    }
}

// The table pages are laid out twice, once on a scratch device for the total and once for real.
// Anything that changes the number of lines must reach both runs, or the headings would show a
// wrong total.
void PrintSim(ReportPrinter& rp, const SimulationState& state, const Stamp& stamp,
              const modSimDocument::Sources& sources)
{
    // The headings count the pages as printed: a long name can add one.
    printTablePages(rp, state, stamp, countTablePages(rp.device(), state, stamp, sources), sources);
}

namespace {

// The plant's conditions when the computation took them: their lines, and with the chemical's
// parameters what they gave (the half-lives at the plant, and for type 1 the neutral fraction,
// the Henry's law constants at the plant and D or the measured Kd). Nothing otherwise.
void printConditions(ReportPrinter& rp, const SimulationState& state, bool parameters)
{
    const ChemicalRecord& c = state.Chemical;
    const std::vector<std::string> lines = modConditions::Lines(c, state.Plant);
    // The test is made here, so PrintChem and PrintMassBalance can call this without asking
    // whether conditions apply.
    if (lines.empty())
        return;
    // PrintChem asks for the parameters and PrintMassBalance does not. The results page therefore
    // repeats the condition lines without a heading and without the derived values.
    if (parameters) {
        underlined(rp, QStringLiteral("At the Plant's Conditions"));
        rp.endLine();
    }
    for (const std::string& line : lines)
        rp.margin().wrappedText(qs(line), false).endLine();
    if (!parameters) {
        rp.endLine();
        return;
    }
    const Units u(state.General);
    const QString henryUnit = "  Pa.m" + u.cubed + "/mol";
    constexpr int ValueColumn = 40;
    // Chemicals of the other types skip this block and go straight to the half-lives.
    if (ChemicalTypeOf(c.Type) == ChemicalType::Properties) {
        rp.margin().text(QStringLiteral("Neutral fraction")).column(ValueColumn);
        rp.text(num(c.NeutralFraction)).endLine();
        rp.margin().text(QStringLiteral("Henry's constant at the plant")).column(ValueColumn);
        rp.text(num(c.HenrysLawConstantPlant) + henryUnit).endLine();
        rp.margin().text(QStringLiteral("Effective Henry's constant")).column(ValueColumn);
        rp.text(num(c.HenrysLawConstantEffective) + henryUnit).endLine();
        // Tests whether a measured value is present, not how large it is, so a measured 0 would
        // still print. Where it is present it takes the line of the distribution ratio.
        if (c.SludgeKd_Lkg) {
            rp.margin().text(QStringLiteral("Measured sludge Kd")).column(ValueColumn);
            rp.text(num(*c.SludgeKd_Lkg) + QStringLiteral("  L/kg")).endLine();
        } else {
            rp.margin().text(QStringLiteral("Distribution ratio, D")).column(ValueColumn);
            rp.text(num(c.DistributionRatio)).endLine();
        }
    }
    rp.margin().text(QStringLiteral("Half-lives at the plant, h")).column(ValueColumn);
    QStringList halfLives;
    // The values run in the record's order on a single line with two blanks between them. There
    // are no headings, so a reader matches them to the half-life table above by position.
    for (const float h : c.HalfLifePlant_h)
        halfLives << num(h);
    rp.text(halfLives.join(QLatin1String("  "))).endLine();
    rp.endLine();
}

} // namespace

// Most of the upper part has two halves on one line: entries at the left and Z values or derived
// coefficients at the right. One endLine closes both, so adding a line to one half means looking
// at the other. Italic text marks what was entered, upright text what was worked out.
void PrintChem(ReportPrinter& rp, const SimulationState& state)
{
    const ChemicalRecord& c = state.Chemical;
    const Units u(state.General);

    rp.endLine();
    rp.size(12).margin().text(QStringLiteral("CHEMICAL PARAMETERS")).endLine();
    rp.endLine();
    rp.size(10);
    underlined(rp, QStringLiteral("Partitioning Properties"));
    rp.endLine();

    // The unit passed in is the usual one for Z values. modGeneral::ZValueUnit also takes the
    // chemical, because the unit on the page depends on it.
    rp.column(70).text("Z values, " + modGeneral::ZValueUnit(c, "mol/Pa m" + u.cubed)).endLine();
    rp.margin()
        .text(QStringLiteral("Chemical Type "))
        .column(30)
        .italicText(QString::number(c.Type));
    rp.column(75).text(QStringLiteral("Air")).column(92).text(num(c.ZAir)).endLine();
    // Entered numbers such as this one use the general decimal form, while calculated ones go
    // through num.
    rp.margin().text(QStringLiteral("Molar Mass")).column(30).italicText(plain(c.MolarMass));
    rp.text(QStringLiteral(" g/mol"));
    rp.column(75).text(QStringLiteral("Water")).column(92).text(num(c.ZWater)).endLine();
    rp.margin().text(QStringLiteral("Data Temperature")).column(30);
    rp.italicText(plain(c.DataTemperature_C)).text("  " + u.degree + "C");
    // The kelvin value is upright because it follows from the Celsius entry beside it.
    rp.column(46).text(plain(c.Temperature_K) + "  K");
    rp.column(75).text(QStringLiteral("Biomass")).column(92).text(num(c.ZBiosolids)).endLine();
    rp.endLine();

    // For this type the partition coefficients are derived from the properties, so they stand
    // upright at the right. For the others they take the place of the properties at the left.
    if (ChemicalTypeOf(c.Type) == ChemicalType::Properties) {
        rp.margin().text(QStringLiteral("Log Kow"));
        // Two decimals at all times: an entry of 3.4 prints as 3.40.
        rp.column(30).italicText(QString::number(c.logKow, 'f', 2));
        rp.column(70).text(QStringLiteral("Derived Partition Coefficients")).endLine();
        rp.margin().text(QStringLiteral("Water Solubility"));
        rp.column(30).italicText(num(c.WaterSolubility_g)).text("  " + u.gm3);
        rp.column(46).text(num(c.MolarSolubility) + "  " + u.molm3);
        rp.column(75).text(QStringLiteral("Octanol-water, Kow")).column(100).text(num(c.Kow));
        rp.endLine();
        rp.margin().text(QStringLiteral("Vapour Pressure"));
        rp.column(30).italicText(num(c.VapourPressure)).text(QStringLiteral("  Pa"));
        rp.column(75).text(QStringLiteral("Air-water, Kaw")).column(100).text(num(c.Kaw));
        rp.endLine();
        rp.margin().text(QStringLiteral("Henry's Law Constant"));
        rp.column(30).text(num(c.HenrysLawConstant) + "  Pa.m" + u.cubed + "/mol");
        rp.column(75).text(QStringLiteral("Biosolids-water, Ksw")).column(100).text(num(c.Ksw));
        rp.endLine();
    } else {
        rp.margin().text(QStringLiteral("Partition Coefficients")).endLine();
        rp.endLine();
        // Prints one coefficient on a line of its own, with its style decided by the caller.
        const auto pair = [&rp](const char* label, float value, bool inItalics) {
            rp.margin().text(QString::fromLatin1(label)).column(37);
            inItalics ? rp.italicText(num(value)) : rp.text(num(value));
            rp.endLine();
        };
        // The chemical's own inputs in italics, the derived coefficients upright.
        const InputFields::ChemicalChoice choice = InputFields::ChoiceOf(c);
        // Asks the input form's own rule whether a field is entered for this chemical. The same
        // answer decides which rows appear and which are italic, so the report stays in step with
        // the form.
        const auto given = [&choice](InputFields::ChemicalColumn column) {
            return InputFields::AppliesTo(InputFields::ChemicalFields[column], choice);
        };
        // The two coefficients against air print only where Kwa is an entry, so Kwa can be italic
        // without a further test. Ksa has to be tested by itself.
        if (given(InputFields::ChemKwa)) {
            pair("Water-air, Kwa", c.Kwa, true);
            pair("Biosolid-air, Ksa", c.Ksa, given(InputFields::ChemKsa));
        }
        // These two print for every chemical of the other types, italic where entered and upright
        // where derived.
        pair("Air-water, Kaw", c.Kaw, given(InputFields::ChemKaw));
        pair("Biosolid-water, Ksw", c.Ksw, given(InputFields::ChemKsw));
    }

    rp.endLine();
    underlined(rp, QStringLiteral("Biodegradation"));
    rp.endLine();
    // Compared with VbFalse, so any other value counts as set. The flag also decides the style of
    // the half-lives further down.
    const bool readyTest = c.UseReadyTest != VbFalse;
    if (readyTest) {
        rp.margin().text(QStringLiteral("Ready Test value: ")).italicText(plain(c.ReadyTestValue));
        rp.text(QStringLiteral("  %")).endLine();
        rp.endLine();
    }
    rp.column(27).text(QStringLiteral("Half-life in")).column(52).text(QStringLiteral("Half-life"));
    rp.column(77).text(QStringLiteral("Rate Constant")).endLine();
    rp.column(27)
        .text(QStringLiteral("2000 mg/L MLSS"))
        .column(52)
        .text(QStringLiteral("in biomass"));
    rp.column(77).text(QStringLiteral("in biomass")).endLine();
    rp.column(27).text(QStringLiteral("hours")).column(41).text(QStringLiteral("days"));
    rp.column(52).text(QStringLiteral("hours")).column(63).text(QStringLiteral("days"));
    rp.column(77).text(QStringLiteral("1/hour")).column(88).text(QStringLiteral("1/day")).endLine();
    // A label's index is also the index into the half-life and rate arrays of the chemical, so the
    // order here must match those arrays. The length is tied to NumberOfTankTypes.
    static constexpr std::array<const char*, NumberOfTankTypes> labels = {
        "Primary", "Aeration", "Settling", "Aerated Lagoon", "Facultative Lagoon"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        rp.margin().text(QString::fromLatin1(labels[i])).column(27);
        // With a ready test the half-lives follow from its result and stand upright. Without one
        // they were entered and are italic.
        readyTest ? rp.text(num(c.HalfLife_h[i])) : rp.italicText(num(c.HalfLife_h[i]));
        // The columns from here on repeat those of the "hours" and "days" headings above: 41, 52,
        // 63, 77 and 88. Move both together.
        rp.column(41).text(num(c.HalfLife_d[i]));
        rp.column(52).text(num(c.HalfLifeBiomass_h[i]));
        rp.column(63).text(num(c.HalfLifeBiomass_d[i]));
        rp.column(77).text(num(c.RateConstantBiomass_h[i]));
        rp.column(88).text(num(c.RateConstantBiomass_d[i])).endLine();
    }
    rp.endLine();
    printConditions(rp, state, true);
}

// Continues the first page below the chemical. Like PrintChem it marks entries by italics, and it
// sets its own text sizes, so it does not depend on what was printed before.
void PrintTreat1(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const Units u(state.General);
    const int n = tanksInUse(p);

    rp.endLine();
    rp.size(12).margin().text(QStringLiteral("TREATMENT PLANT PARAMETERS")).endLine();
    rp.endLine();
    rp.size(10).margin().text(QStringLiteral("Number of Tanks:  "));
    rp.italicText(QString::number(p.NumberOfTanks)).endLine();
    rp.endLine();

    // Underlining stays on across both headings because they share a line. The influent's rows and
    // the mass transfer coefficients then run side by side.
    rp.underline(true).margin().text(QStringLiteral("Influent"));
    rp.column(60).text(QStringLiteral("Mass Transfer Coefficients")).underline(false).endLine();
    rp.endLine();
    rp.margin().text(QStringLiteral("Water Flow")).column(30).italicText(num(p.InfluentFlow));
    rp.column(43).text(u.m3h).column(60).text(QStringLiteral("Gas Phase"));
    rp.column(90).italicText(num(p.MTCGas)).column(103).text(QStringLiteral("m/h")).endLine();
    // Upright because it is calculated, unlike the flow above it and the concentration below it.
    rp.margin().text(QStringLiteral("VSS Flow")).column(30).text(num(p.InfluentVSSFlow));
    rp.column(43).text(QStringLiteral("g/h")).column(60).text(QStringLiteral("Liquid Phase"));
    rp.column(90).italicText(num(p.MTCLiquid)).column(103).text(QStringLiteral("m/h")).endLine();
    rp.margin().text(QStringLiteral("VSS Conc.")).column(30).italicText(num(p.InfluentVSSConc));
    rp.column(43).text(u.gm3).column(60).text(QStringLiteral("Overall"));
    rp.column(90).text(num(p.MTCOverall)).column(103).text(QStringLiteral("m/h")).endLine();
    rp.endLine();

    rp.margin().text("MLSS Concentration in Aeration Vessels    g/m" + u.cubed).endLine();
    // Sets the start of the line only. The tanks then run on with blanks between them and not at
    // columns, so their places depend on the width of the numbers.
    rp.margin();
    for (int t = 0; t < n; ++t) {
        rp.text(QStringLiteral("Tank %1   ").arg(t + 1));
        const TankRecord& tk = tank(p, t);
        // The aeration vessel's concentration is the VSS concentration of its outflow. Tanks
        // without aeration keep their place with "n/a", so the count of entries matches the number
        // of tanks.
        if (tk.UseAeration != VbFalse)
            rp.italicText(num(tk.OutflowVSSConc)).text(QStringLiteral("      "));
        else
            rp.text(QStringLiteral("n/a      "));
    }
    rp.endLine();
    rp.endLine();

    underlined(rp, QStringLiteral("Tanks"));
    const Cols cols = {37, 49, 61};
    tankTableTop(rp, p, cols, true);
    // The column after the last tank in use, as the tanks stand 12 apart from 37. Two tanks put
    // the unit at 61 and three at 73.
    const int unitColumn = 37 + 12 * n;
    tankRow(rp, QStringLiteral("Area"), p, cols, &TankRecord::Area, Italics::All, u.m2, unitColumn);
    tankRow(rp, QStringLiteral("Depth"), p, cols, &TankRecord::Depth, Italics::All,
            QStringLiteral("m"), unitColumn);
    tankRow(rp, QStringLiteral("Volume"), p, cols, &TankRecord::WaterVolume, Italics::None, u.m3,
            unitColumn);
    tankRow(rp, QStringLiteral("Aeration Rate"), p, cols, &TankRecord::AerationRate, Italics::All,
            u.m3h, unitColumn);
    // A fraction has no unit, so none is passed.
    tankRow(rp, QStringLiteral("Biosolids Mass Fraction"), p, cols, &TankRecord::BiosolidsFraction,
            Italics::All);
    tankRow(rp, QStringLiteral("Biosolids Volume"), p, cols, &TankRecord::BiosolidsVolume,
            Italics::None, u.m3, unitColumn);
    rp.endLine();
    rp.margin().text(QStringLiteral("Biosolids Density")).column(37).text(num(p.BiosolidsDensity));
    rp.column(49).text(u.kgm3).endLine();
    rp.endLine();
}

// The three stream tables differ only in title, unit and fields and go through streamTable. The
// retention times need two values for each tank and have a layout of their own.
void PrintTreat2(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const Units u(state.General);
    const int n = tanksInUse(p);
    const Cols headings = {25, 37, 49};
    // The third tank's values start at 48, one column left of the heading at 49. The first two
    // agree with their headings.
    const Cols values = {25, 37, 48};

    rp.size(10);
    // Puts the unit at the margin of the "Tank n" line, where tankTableTop would put it on the
    // line of the type names. The array type asks for five rows, one for each stream.
    const auto streamTable = [&](const QString& title, const QString& unit,
                                 const std::array<Row, 5>& rows) {
        underlined(rp, title);
        rp.endLine();
        rp.margin().text(unit);
        tankHeadings(rp, n, headings);
        rp.endLine();
        typeLine(rp, p, headings, false);
        tankRows(rp, p, values, rows);
    };

    streamTable(QStringLiteral("Streams - Water Flow"), u.m3h,
                {{{"Inflow", &TankRecord::InflowWaterFlow, Italics::FirstTank},
                  {"Returned", &TankRecord::ReturnedWaterFlow},
                  {"Outflow", &TankRecord::OutflowWaterFlow},
                  {"Recycle", &TankRecord::RecycleWaterFlow},
                  {"Remove", &TankRecord::RemoveWaterFlow}}});
    rp.endLine();
    // The fractions have no headings of their own. They use the value columns of the flow table
    // above and must stay directly below it to be readable.
    rp.margin().text(QStringLiteral("Fraction of Influent Flow")).endLine();
    tankRows(rp, p, values,
             std::array<Row, 2>{{{"Recycle", &TankRecord::RecycleFlow, Italics::All},
                                 {"Remove", &TankRecord::RemoveFlow, Italics::All}}});
    rp.endLine();
    streamTable(QStringLiteral("Streams - VSS Flow"), QStringLiteral("g/h"),
                {{{"Inflow", &TankRecord::InflowVSSFlow},
                  {"Returned", &TankRecord::ReturnedVSSFlow},
                  {"Outflow", &TankRecord::OutflowVSSFlow},
                  {"Recycle", &TankRecord::RecycleVSSFlow},
                  {"Remove", &TankRecord::RemoveVSSFlow}}});
    rp.endLine();
    // Outflow and removal concentrations are entered for each tank and stand in italics
    // throughout. For the inflow this holds for the first tank alone.
    streamTable(QStringLiteral("Streams - VSS Conc."), u.gm3,
                {{{"Inflow", &TankRecord::InflowVSSConc, Italics::FirstTank},
                  {"Returned", &TankRecord::ReturnedVSSConc},
                  {"Outflow", &TankRecord::OutflowVSSConc, Italics::All},
                  {"Recycle", &TankRecord::RecycleVSSConc},
                  {"Remove", &TankRecord::RemoveVSSConc, Italics::All}}});

    rp.endLine();
    underlined(rp, QStringLiteral("Retention times"));
    // The tanks stand 24 columns apart here, because each needs room for hours and days.
    tankTableTop(rp, p, {37, 61, 85}, true);
    // Repeats the spacing of the type names: the second tank has "hours" at 37 + 24 = 61 and
    // "days" at 48 + 24 = 72, the third has them at 85 and 96.
    for (int t = 0; t < n; ++t)
        rp.column(37 + 24 * t).text(QStringLiteral("hours")).column(48 + 24 * t).text("days");
    rp.endLine();
    // Hours and days of each tank; the hours of tanks 2 and 3 stand one column right of their
    // headings.
    const std::array<std::array<int, 2>, 3> timeCols = {{{37, 48}, {62, 72}, {86, 96}}};
    // Prints hours and days of each tank from two fields of the same record. No conversion is made
    // here, so both fields must have been filled by the computation.
    const auto times = [&](const char* label, TankField hours, TankField days) {
        rp.margin().text(QString::fromLatin1(label));
        for (int t = 0; t < n; ++t) {
            const auto& at = timeCols[static_cast<std::size_t>(t)];
            rp.column(at[0]).text(num(tank(p, t).*hours));
            rp.column(at[1]).text(num(tank(p, t).*days));
        }
        rp.endLine();
    };
    times("Biosolids Retention Time", &TankRecord::BiosolidsRetentionTime_h,
          &TankRecord::BiosolidsRetentionTime_d);
    times("Hydraulic Retention Time", &TankRecord::HydraulicRetentionTime_h,
          &TankRecord::HydraulicRetentionTime_d);

    rp.endLine();
    rp.margin().text(QStringLiteral("Aeration Tank + Following Tanks")).endLine();
    rp.endLine();
    // An index at or past the number of tanks in use means there is no aerated tank. With two
    // tanks, index 2 gives "n/a" for the four values below and index 1 gives numbers.
    const bool aerated = p.AeratedTankIndex < n;
    const auto value = [aerated](float v) { return aerated ? num(v) : QStringLiteral("n/a"); };
    rp.margin().text(QStringLiteral("Aerated Biosolids Volume"));
    rp.column(37).text(value(p.AeratedBiosolidsVolume)).column(49).text(u.m3).endLine();
    rp.margin().text(QStringLiteral("Aerated Biosolids Removal"));
    rp.column(37).text(value(p.AeratedBiosolidsRemoval)).column(49).text("g/h").endLine();
    rp.margin().text(QStringLiteral("Retention Time"));
    rp.column(37).text(value(p.AeratedRetentionTime_h)).column(49).text("hours");
    rp.column(60).text(value(p.AeratedRetentionTime_d)).column(72).text("days").endLine();
}

// Opens the results page. It shows the same four losses three times, in g/h, mol/h and percent,
// under a single set of headings, then the balance of the whole plant, the conditions and the
// checks.
void PrintMassBalance(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const MassBalanceTotals& m = state.Totals;
    const Cols cols = {37, 52, 67};

    rp.endLine();
    rp.size(12).margin().text(QStringLiteral("RESULTS")).endLine();
    rp.endLine();
    rp.size(10);
    underlined(rp, QStringLiteral("Chemical Mass Balance"));
    rp.endLine();
    rp.margin().text(QStringLiteral("Removal by Tank")).endLine();
    // The unit of the first block stands on the type line. The two blocks below have a line of
    // their own for it, as they have no headings.
    tankTableTop(rp, p, cols, false, QStringLiteral("g/h"));
    tankRows(rp, p, cols,
             std::array<Row, 4>{{{"Biodegradation", &TankRecord::Biodegradation_gh},
                                 {"Sludge Removal", &TankRecord::RemoveFlux_gh},
                                 {"Volatilization", &TankRecord::Volatilization_gh},
                                 {"Overall Losses", &TankRecord::Losses_gh}}});
    rp.endLine();
    rp.margin().text(QStringLiteral("mol/h")).endLine();
    tankRows(rp, p, cols,
             std::array<Row, 4>{{{"Biodegradation", &TankRecord::Biodegradation_molh},
                                 {"Sludge Removal", &TankRecord::RemoveFlux_molh},
                                 {"Volatilization", &TankRecord::Volatilization_molh},
                                 {"Overall Losses", &TankRecord::Losses_molh}}});
    rp.endLine();
    rp.margin().text(QStringLiteral("%")).endLine();
    tankRows(rp, p, cols,
             std::array<Row, 4>{{{"Biodegradation", &TankRecord::Biodegradation_pct},
                                 {"Sludge Removal", &TankRecord::SludgeRemoval_pct},
                                 {"Volatilization", &TankRecord::Volatilization_pct},
                                 {"Overall Losses", &TankRecord::Losses_pct}}});
    rp.endLine();
    rp.endLine();

    // This table lists units across and not tanks, so it has its own columns 37, 48 and 59. They
    // must agree with those in balance.
    rp.margin().text(QStringLiteral("Overall Mass Balance")).column(37).text("g/h");
    rp.column(48).text(QStringLiteral("mol/h")).column(59).text(QStringLiteral("%")).endLine();
    const auto balance = [&rp](const char* label, float gh, float molh, float pct) {
        rp.margin().text(QString::fromLatin1(label)).column(37).text(num(gh));
        rp.column(48).text(num(molh)).column(59).text(num(pct)).endLine();
    };
    balance("Influent", m.Influent_gh, m.Influent_molh, m.Influent_pct);
    balance("Effluent", m.Effluent_gh, m.Effluent_molh, m.Effluent_pct);
    // The removed amounts come from the plant record, while influent and effluent come from the
    // totals. Both must be from the same computation.
    balance("Total Removed", p.TotalLosses_gh, p.TotalLosses_molh, p.TotalLosses_pct);
    rp.endLine();
    // The short form: PrintChem has already printed the values derived from these conditions.
    printConditions(rp, state, false);
    // The checks run on the same records as the printed results, at the time of printing, so the
    // warnings fit the figures above them.
    const std::vector<std::string> warnings = modPlausibility::Check(state.Chemical, p, m);
    // The line is printed with "none" when there are no warnings, so a reader can tell that the
    // checks were made. Several warnings are joined by "; " and wrapped.
    rp.margin().wrappedText(
        QStringLiteral("Checks: ") +
            (warnings.empty() ? QStringLiteral("none")
                              : QString::fromStdString(modPlausibility::Joined(warnings, "; "))),
        false);
    rp.endLine();
    rp.endLine();
}

// From here to PrintD no function sets a text size. They rely on the 10 points set by
// PrintMassBalance or by the page heading, so one of these must have run before.
void PrintResultsTanks(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const Units u(state.General);
    const Cols cols = {37, 52, 67};
    // The tanks stand 15 apart here: one tank puts the unit at 52 and three at 82.
    const int unitColumn = 37 + 15 * tanksInUse(p);

    underlined(rp, QStringLiteral("Tanks"));
    tankTableTop(rp, p, cols, false);
    // Caption and unit both depend on the chemical, since some are computed with aquivalence in
    // place of fugacity. Take both from modGeneral so that they stay in step.
    tankRow(rp, modGeneral::FugacityCaption(state.Chemical), p, cols, &TankRecord::Fugacity,
            Italics::None, modGeneral::FugacityUnit(state.Chemical, state.General), unitColumn);
    rp.endLine();
    // The fields must come in the order of the labels. The first three rows take the concentration
    // unit and the fourth takes the unit of the amount.
    const auto block = [&](const std::array<TankField, 4>& fields, const QString& conc,
                           const QString& amount) {
        static constexpr std::array<const char*, 4> labels = {"Conc.(Water)", "Conc.(Biosolids)",
                                                              "Conc.(Total)", "Amount"};
        for (std::size_t i = 0; i < labels.size(); ++i)
            tankRow(rp, QString::fromLatin1(labels[i]), p, cols, fields[i], Italics::None,
                    i < 3 ? conc : amount, unitColumn);
        rp.endLine();
    };
    block({&TankRecord::ConcWater_gm3, &TankRecord::ConcBiosolids_gm3, &TankRecord::ConcTotal_gm3,
           &TankRecord::Amount_g},
          u.gm3, QStringLiteral("g"));
    block({&TankRecord::ConcWater_molm3, &TankRecord::ConcBiosolids_molm3,
           &TankRecord::ConcTotal_molm3, &TankRecord::Amount_mol},
          u.molm3, QStringLiteral("mol"));
}

// Ends the results page. It has one block of rows, as Z values are given in a single unit.
void PrintResultsZ(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const Units u(state.General);
    const Cols cols = {37, 52, 67};

    rp.endLine();
    underlined(rp, QStringLiteral("Streams - Z Values"));
    rp.endLine();
    // The line is left open on purpose: tankTableTop puts the tank headings on it, to the right of
    // the unit. An endLine here would push them one line down.
    rp.margin().text(modGeneral::ZValueUnit(state.Chemical, "mol / m" + u.cubed + " Pa"));
    tankTableTop(rp, p, cols, false);
    tankRows(rp, p, cols,
             std::array<Row, 5>{{{"Inflow", &TankRecord::ZInflow},
                                 {"Returned", &TankRecord::ZReturned},
                                 {"Outflow", &TankRecord::ZOutflow},
                                 {"Recycle", &TankRecord::ZRecycle},
                                 {"Remove", &TankRecord::ZRemove}}});
    rp.endLine();
}

// Opens the page of stream results. Its columns 27, 39 and 51 are shared with PrintConc and
// PrintD, so the three tables line up on the page.
void PrintFlowRates(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const Cols cols = {27, 39, 51};

    rp.endLine();
    underlined(rp, QStringLiteral("Streams - Flow Rates"));
    rp.endLine();
    tankTableTop(rp, p, cols, false, QStringLiteral("g/h"));
    // The last three rows read the same fields as biodegradation, sludge removal and
    // volatilization in PrintMassBalance, so the two tables agree.
    tankRows(rp, p, cols,
             std::array<Row, 7>{{{"Inflow", &TankRecord::InflowFlux_gh},
                                 {"Returned", &TankRecord::ReturnedFlux_gh},
                                 {"Outflow", &TankRecord::OutflowFlux_gh},
                                 {"Recycle", &TankRecord::RecycleFlux_gh},
                                 {"Remove", &TankRecord::RemoveFlux_gh},
                                 {"Biodegradation", &TankRecord::Biodegradation_gh},
                                 {"Volatilization", &TankRecord::Volatilization_gh}}});
    rp.endLine();
    rp.margin().text(QStringLiteral("mol/h")).endLine();
    tankRows(rp, p, cols,
             std::array<Row, 7>{{{"Inflow", &TankRecord::InflowFlux_molh},
                                 {"Returned", &TankRecord::ReturnedFlux_molh},
                                 {"Outflow", &TankRecord::OutflowFlux_molh},
                                 {"Recycle", &TankRecord::RecycleFlux_molh},
                                 {"Remove", &TankRecord::RemoveFlux_molh},
                                 {"Biodegradation", &TankRecord::Biodegradation_molh},
                                 {"Volatilization", &TankRecord::Volatilization_molh}}});
    rp.endLine();
}

// Follows the layout of PrintFlowRates, with five streams and no losses, since a loss has no
// concentration.
void PrintConc(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const Units u(state.General);
    const Cols cols = {27, 39, 51};

    rp.endLine();
    underlined(rp, QStringLiteral("Streams - Concentrations"));
    rp.endLine();
    tankTableTop(rp, p, cols, false, u.gm3);
    tankRows(rp, p, cols,
             std::array<Row, 5>{{{"Inflow", &TankRecord::InflowConc_gm3, Italics::FirstTank},
                                 {"Returned", &TankRecord::ReturnedConc_gm3},
                                 {"Outflow", &TankRecord::OutflowConc_gm3},
                                 {"Recycle", &TankRecord::RecycleConc_gm3},
                                 {"Remove", &TankRecord::RemoveConc_gm3}}});
    rp.endLine();
    rp.margin().text(u.molm3).endLine();
    // All upright, also the first tank's inflow: the entry is the value in mass units above, and
    // this one is converted from it.
    tankRows(rp, p, cols,
             std::array<Row, 5>{{{"Inflow", &TankRecord::InflowConc_molm3},
                                 {"Returned", &TankRecord::ReturnedConc_molm3},
                                 {"Outflow", &TankRecord::OutflowConc_molm3},
                                 {"Recycle", &TankRecord::RecycleConc_molm3},
                                 {"Remove", &TankRecord::RemoveConc_molm3}}});
    rp.endLine();
}

// Last of the table sections. The row for bubbles is added only where it has something to show.
void PrintD(ReportPrinter& rp, const SimulationState& state)
{
    const PlantRecord& p = state.Plant;
    const Units u(state.General);
    const Cols cols = {27, 39, 51};
    const int n = tanksInUse(p);

    rp.endLine();
    underlined(rp, QStringLiteral("Streams - D Values"));
    rp.endLine();
    // Left open for the tank headings, as in PrintResultsZ. The unit changes with the quantity the
    // chemical is computed in, because D is a flow divided by fugacity or by aquivalence.
    rp.margin().text(modGeneral::UsesAquivalence(state.Chemical) ? u.m3h
                                                                 : QStringLiteral("mol/Pa.h"));
    tankTableTop(rp, p, cols, false);
    tankRows(rp, p, cols,
             std::array<Row, 7>{{{"Inflow", &TankRecord::DInflow},
                                 {"Returned", &TankRecord::DReturned},
                                 {"Outflow", &TankRecord::DOutflow},
                                 {"Recycle", &TankRecord::DRecycle},
                                 {"Remove", &TankRecord::DRemove},
                                 {"Biodegradation", &TankRecord::DBiodegradation},
                                 {"Volatilization", &TankRecord::DVolatilization}}});
    // Looks at the tanks in use only. Without any tank it stays false and the row is left out.
    bool anyAerated = false;
    for (int t = 0; t < n; ++t)
        anyAerated = anyAerated || tank(p, t).UseAeration != VbFalse;
    if (anyAerated) {
        rp.endLine();
        rp.margin().text(QStringLiteral("Bubble Volat'n"));
        for (int t = 0; t < n; ++t) {
            const TankRecord& tk = tank(p, t);
            // The column is set before the aeration test, so a tank without aeration gets its dash
            // and the others keep their places.
            rp.column(cols[static_cast<std::size_t>(t)]);
            rp.text(tk.UseAeration != VbFalse ? num(tk.DVolatilizationBubbles)
                                              : QStringLiteral("-"));
        }
        rp.endLine();
    }
    rp.endLine();
}

// Two pages with pictures at fixed heights, unlike the running lines of the table pages. The
// diagrams are numbered as a series of their own, whether or not tables were printed before.
void PrintDiag(ReportPrinter& rp, const SimulationState& state, const Stamp& stamp)
{
    const GeneralValues& g = state.General;
    // Sets the full font state because a page may begin after text of another style. It moves the
    // printer to the number line itself, so the caller has to set the height again afterwards.
    const auto pageNumber = [&rp](int page) {
        rp.size(10).bold(false).italic(false).underline(false).setY(DiagramNumberTop);
        rp.column(100).text(QStringLiteral("Page %1 of Diagrams").arg(page)).endLine();
    };
    // Bold is switched off again before the line ends, so the picture or text that follows starts
    // in the normal weight.
    const auto title = [&rp](double y, const QString& text) {
        rp.setY(y).bold(true).column(40).text(text).bold(false).endLine();
    };

    pageNumber(1);
    rp.setY(PageTop).size(14).margin().text(QStringLiteral("Fendra Model")).endLine();
    rp.size(10).margin().text(qs(g.VersionText)).endLine();
    rp.endLine();
    rp.margin().text(QStringLiteral("Simulation ID:  ")).wrappedText(qs(g.SimID), false).endLine();
    if (stamp.printed())
        dateLine(rp, stamp);
    if (!g.Comments.empty())
        rp.margin()
            .text(QStringLiteral("Additional Description/Comments:  "))
            .wrappedText(qs(g.Comments), false)
            .endLine();
    rp.endLine();
    // The diagram stands at a fixed place under this line, so a long name is shortened in the
    // middle to the line rather than wrapped.
    rp.bold(true).setX(100);
    // Bold must already be on when the width is measured, since bold text is wider. The text
    // starts at 100 points, so a page 559 points wide leaves 459 for it.
    rp.text(elidedToWidth(rp, qs(state.Chemical.Name) + " in " + qs(state.Plant.Name),
                          rp.pageWidth() - 100));
    rp.bold(false).endLine();
    rp.endLine();

    // From here on places are absolute: the title at 160 and the picture at 210, however many
    // lines the heading took.
    title(160, QStringLiteral("Chemical Mass Balance"));
    rp.drawPicture(DiagramLeft, 210,
                   [&state](QPainter& p) { DiagramPainter::PaintChem(p, state); });

    rp.newPage();
    pageNumber(2);
    // The title stands 25 points above its picture on this page.
    title(75, QStringLiteral("Water Mass Balance and Air Flow"));
    rp.drawPicture(DiagramLeft, 100,
                   [&state](QPainter& p) { DiagramPainter::PaintWatAir(p, state); });
    // The upper picture begins at 100 and ends at DiagramHeight + 100. This title follows 25
    // points below it, and its own picture after another 25.
    title(DiagramHeight + 125, QStringLiteral("Volatile Suspended Solids (VSS) Mass Balance"));
    rp.drawPicture(DiagramLeft, DiagramHeight + 150,
                   [&state](QPainter& p) { DiagramPainter::PaintVSS(p, state); });
}

void PrintCharts(ReportPrinter& rp, const SimulationState& state, const Stamp& stamp)
{
    // The chart page reads the records through a context of its own; it changes nothing, so
    // a copy of the records serves.
    SimulationState records = state;
    // Each object here is built on the one before it: messages on the records, the context on both
    // and the page on the context. They are destroyed in reverse, so the order of declaration must
    // stay.
    MessageService messages(records.General);
    AppContext context{records, messages, QString(), {}};
    frmChartPrint page(context);
    // A stamp without a valid moment is given the present time, so the page receives a valid date
    // in either case. The first argument carries whether a stamp was asked for.
    page.setDateStamp(stamp.printed(),
                      stamp.moment.isValid() ? stamp.moment : QDateTime::currentDateTime());
    // The chart page draws with the report's own painter. Saving and restoring around it keeps its
    // pens and scaling away from later text, and the two calls must stay paired.
    QPainter& painter = rp.painter();
    painter.save();
    // The target is the whole printable area in the device's own units, not in the points used
    // elsewhere.
    page.render(painter, QRectF(0, 0, rp.device().width(), rp.device().height()));
    painter.restore();
}

// Puts the chosen parts in a fixed order: tables, diagrams, charts. If none is chosen nothing is
// drawn.
void PrintReport(ReportPrinter& rp, const SimulationState& state, Pages pages, const Stamp& stamp,
                 const modSimDocument::Sources& sources)
{
    bool printed = false;
    if (pages.tables) {
        PrintSim(rp, state, stamp, sources);
        printed = true;
    }
    if (pages.diagrams) {
        // A break is made only when something has been printed before, so a report of diagrams
        // alone does not begin with an empty page. Diagrams with charts get one break between
        // them.
        if (printed)
            rp.newPage();
        PrintDiag(rp, state, stamp);
        printed = true;
    }
    if (pages.charts) {
        if (printed)
            rp.newPage();
        PrintCharts(rp, state, stamp);
    }
}

// Owns the painter for the length of one document. draw returns nothing, so failures are noticed
// at the start or at the end of the painting.
QResult<> DrawDocument(QPagedPaintDevice& device, const std::function<void(ReportPrinter&)>& draw)
{
    QPainter painter;
    if (!painter.begin(&device))
        return QFailure{QStringLiteral("The report could not be started on its output.")};
    ReportPrinter rp(painter, device);
    draw(rp);
    // Ending is checked because output is completed at this point. rp must not draw after it.
    if (!painter.end())
        return QFailure{QStringLiteral("The report could not be finished on its output.")};
    return {};
}

// Any failure becomes one message with the printer's name, and the text of the inner result is not
// passed on.
QResult<> PrintOnPrinter(QPrinter& printer, const DeviceDrawing& print)
{
    const QResult<> printed = print(printer);
    // The state is asked as well as the result, because the drawing can succeed while the printer
    // itself reports an error or a cancelled job.
    if (!printed || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        return QFailure{QStringLiteral("The printer \"%1\" did not accept the report.")
                            .arg(printer.printerName())};
    return {};
}

QResult<> WritePdfDocument(const QString& path, const QString& title, const DeviceDrawing& print)
{
    // The document is made in memory and reaches the file only through the checked writer, so
    // a failure while drawing or writing leaves an old file as it was.
    QByteArray document;
    {
        // The buffer writes into document and must not outlive it. The inner block destroys the
        // writer and then the buffer before the bytes are handed on.
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // In dots per inch. Positions are given in points, so this affects how finely they are
        // placed, and countTablePages takes the same value over for its scratch device.
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Fendra"));
        writer.setTitle(title);
        // Margins of 18 points, a quarter of an inch, on all sides. The width of A4 is 595 points,
        // so 559 remain for text.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        if (!print(writer))
            return QFailure{QStringLiteral("The PDF file \"%1\" could not be written: the report "
                                           "could not be drawn.")
                                .arg(path)};
    }
    // The first time the file is touched. By now the document is complete in memory.
    const QResult<> written = modFileWriter::WriteFile(path, document);
    if (!written.ok())
        return QFailure{QStringLiteral("The PDF file \"%1\" could not be written: %2.")
                            .arg(path, written.message())};
    return {};
}

// Joins the painter handling of DrawDocument to the content of PrintReport. The references
// captured here are good because the drawing is finished before this returns.
QResult<> PrintToDevice(QPagedPaintDevice& device, const SimulationState& state, Pages pages,
                        const Stamp& stamp, const modSimDocument::Sources& sources)
{
    return DrawDocument(device,
                        [&](ReportPrinter& rp) { PrintReport(rp, state, pages, stamp, sources); });
}

// The simulation ID becomes the title in the PDF's properties. The layout comes from
// WritePdfDocument, so the device handed to the function below is already set up.
QResult<> WritePdf(const QString& path, const SimulationState& state, Pages pages,
                   const Stamp& stamp, const modSimDocument::Sources& sources)
{
    return WritePdfDocument(path, QString::fromStdString(state.General.SimID),
                            [&](QPagedPaintDevice& device) {
                                // The result is handed back, so a painter that could not start or
                                // end stops WritePdfDocument before it writes the file.
                                return PrintToDevice(device, state, pages, stamp, sources);
                            });
}

// A shorter form for callers with a yes or no for the date. The clock is read once here, so every
// part of the report gets the same stamp, and an empty Stamp stands for no date.
QResult<> WritePdf(const QString& path, const SimulationState& state, Pages pages, bool dateStamp,
                   const modSimDocument::Sources& sources)
{
    return WritePdf(path, state, pages, dateStamp ? CurrentStamp() : Stamp{}, sources);
}

} // namespace modPrintReport
