// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/modSaveCode.h"

#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modConditions.h"
#include "model/modSpreadsheetText.h"

#include <QDate>
#include <QLocale>

#include <initializer_list>
#include <utility>

namespace modSaveCode {

namespace {

// A unit sign of the general values, or its usual character when none was set.
// A cell of the user's own text, as the spreadsheet files write it (modSpreadsheetText): quoted
// when it holds a comma, a quote or a line end, and shown as text when it starts like a formula.
QString textCell(const std::string& text)
{
    // The records keep text as UTF-8 std::string, so the cell is converted to QString here. Names,
    // comments and the condition lines all pass through this, because a bare comma in any of them
    // would push the later cells of the line one column along.
    return QString::fromStdString(modSpreadsheetText::TextCell(text));
}

// The number form of the file's values, written into cells without quotes. The MLSS concentrations
// are the exception and use NumberText::EntryForm instead.
QString n(float value)
{
    return NumberText::PrintForm(value);
}

// Builds the file line by line.
class SimulationFile {
public:
    // Keeps references into state, so state must outlive this object; sources and the short date
    // are copied. The tank count is capped at TankSlots, so a plant record with a larger
    // NumberOfTanks cannot make the loops below run past the Tanks array.
    SimulationFile(const SimulationState& state, const QString& shortDate,
                   const modSimDocument::Sources& sources = {})
        : m_sources(sources), m_chem(state.Chemical), m_plant(state.Plant), m_totals(state.Totals),
          m_general(state.General), m_tanks(std::min<int>(state.Plant.NumberOfTanks, TankSlots)),
          m_shortDate(shortDate), m_degree(modGeneral::UnitSign(m_general.DegreeSign, u'\u00B0')),
          m_cubed(modGeneral::UnitSign(m_general.CubedSign, u'\u00B3')),
          m_squared(modGeneral::UnitSign(m_general.SquaredSign, u'\u00B2'))
    {
        // A size hint that saves repeated reallocation while lines are appended; a longer file
        // still grows as needed.
        m_text.reserve(24000);
    }

    // Builds the file on the first call and hands back the same text on later ones. The order of
    // the calls below is the order of the blocks in the file. The returned reference is valid only
    // as long as this object.
    const QString& text()
    {
        if (m_text.isEmpty()) {
            heading();
            chemicalParameters();
            plantParameters();
            streamsOfWaterAndSolids();
            retentionTimes();
            results();
            streamsOfChemical();
            conditions();
        }
        return m_text;
    }

private:
    // Ends each line with CR LF on every platform. Called without an argument it writes an empty
    // line, which is how the blocks are spaced.
    void line(const QString& text = {})
    {
        m_text += text;
        m_text += QStringLiteral("\r\n");
    }

    // The index counts from 0, while the headings count tanks from 1: tank(0) is printed under
    // "Tank 1".
    const TankRecord& tank(int i) const { return m_plant.Tanks[i]; }

    // n(F of tank 1), then "," and n(F) of each further tank.
    QString list(TankField field) const
    {
        // There is no comma at either end, so the label before the list and the unit after it must
        // bring their own. Two tanks with the values a and b give "a,b", and no tanks give an
        // empty text.
        QString text;
        for (int i = 0; i < m_tanks; ++i) {
            if (i > 0)
                text += u',';
            text += n(tank(i).*field);
        }
        return text;
    }

    QString tankHeader() const
    {
        // Each tank brings its comma in front, so two tanks give ",Tank 1,Tank 2". The first
        // column stays free for the row labels, and callers put a unit there by writing it before
        // this text.
        QString text;
        for (int k = 1; k <= m_tanks; ++k)
            text += QStringLiteral(",Tank %1").arg(k);
        return text;
    }

    static QString typeName(int type)
    {
        // The type comes from the record and is checked before it indexes TankTypeNames; a value
        // outside the table gives an empty cell.
        return type >= 0 && type < NumberOfTankTypes ? QString::fromLatin1(TankTypeNames[type])
                                                     : QString();
    }

    QString typeLine() const
    {
        // Uses the same leading commas as tankHeader, so each type stands under its tank's heading
        // even when the name is empty.
        QString text;
        for (int i = 0; i < m_tanks; ++i)
            text += u',' + typeName(tank(i).Type);
        return text;
    }

    // Lines of one label and the per-tank list of one field each, with an optional ending.
    void listLines(std::initializer_list<std::pair<const char*, TankField>> rows,
                   const QString& ending = {})
    {
        // The labels carry their own trailing comma because list() starts with a value. The ending
        // is appended as it stands, so a unit passed there needs its leading comma too.
        for (const auto& [label, field] : rows)
            line(QString::fromLatin1(label) + list(field) + ending);
    }

    // The cell after a name that says the entry computed is not its stored row; nothing for one
    // that is, or that was not compared.
    static QString stored(modSimDocument::StoredState state)
    {
        const QString words = modSimDocument::StoredStateWords(state);
        // The comma belongs to the result, so a name without words ends its line with no extra
        // empty cell.
        return words.isEmpty() ? QString() : u',' + words;
    }

    void heading()
    {
        line(QStringLiteral("FENDRA MODEL"));
        line(QString::fromStdString(m_general.VersionText + ", " + m_general.VersionDate));
        line();
        // The ID, the comments and the two names are the user's own text and go through textCell;
        // the fixed captions and the version are written directly.
        line("Simulation ID:," + textCell(m_general.SimID));
        line("Addition Comments/Description:," + textCell(m_general.Comments));
        // The date arrives already formatted from the caller, while the time is printed exactly as
        // the general values hold it.
        line("Date:," + m_shortDate + ",Time:," + QString::fromStdString(m_general.SimTime));
        line();
        line("CHEMICAL NAME::," + textCell(m_chem.Name) + stored(m_sources.chemical));
        line("TREATMENT PLANT NAME:," + textCell(m_plant.Name) + stored(m_sources.plant));
        line();
        line();
    }

    void chemicalParameters()
    {
        const ChemicalRecord& c = m_chem;
        line(QStringLiteral("CHEMICAL PARAMETERS"));
        line();
        line(QStringLiteral("Partitioning Properties"));
        // The block holds two tables side by side. The five commas put the Z values in column 6
        // with their numbers in column 7, and each of the next three lines must fill or skip
        // columns 2 to 5 to stay aligned: "Molar Mass", value, "g/mol", two empty cells, then
        // "Water".
        line(",,,,,Z values, " + modGeneral::ZValueUnit(c, "mol/Pa m" + m_cubed));
        line("Chemical Type," + n(static_cast<float>(c.Type)) + ",,,,Air," + n(c.ZAir));
        line("Molar Mass," + n(c.MolarMass) + ",g/mol,,,Water," + n(c.ZWater));
        line("Data Temperature," + n(c.DataTemperature_C) + "," + m_degree + "C," +
             n(c.Temperature_K) + ",K,Biomass," + n(c.ZBiosolids));
        line();

        // A stored type other than 1, 2 or 3 has no partitioning lines.
        const std::optional<ChemicalType> type = ChemicalTypeOf(c.Type);
        // An unknown type is turned into 0, which matches none of the three cases and so ends in
        // default; the optional is never read while it is empty.
        switch (type ? *type : ChemicalType(0)) {
        case ChemicalType::Properties:
            // The entered properties stand on the left and the derived coefficients from column 6
            // on, as in the Z value table above. The solubility line has no spare cells, because
            // its molar value and unit fill columns 4 and 5.
            line("logKow," + n(c.logKow) + ",,,,Derived Partition Coefficients");
            line("Water Solubility," + n(c.WaterSolubility_g) + ", g/m" + m_cubed + "," +
                 n(c.MolarSolubility) + ",mol/m" + m_cubed + ",Octanol-water,Kow, " + n(c.Kow));
            line("Vapour Pressure," + n(c.VapourPressure) + ",Pa,,,Air-water,Kaw," + n(c.Kaw));
            line("Henry's Law Constant," + n(c.HenrysLawConstant) + ",Pa.m" + m_cubed +
                 "/mol,,,Biosolid-water,Ksw," + n(c.Ksw));
            line();
            break;
        case ChemicalType::RelativeToWater:
            line(QStringLiteral("Partition Coefficients"));
            line();
            line("Air-water,Kaw," + n(c.Kaw));
            line("Biosolid-water,Ksw," + n(c.Ksw));
            line();
            break;
        // Prints the two air-based coefficients and then the water-based pair; the type relative
        // to water prints the water-based pair alone.
        case ChemicalType::RelativeToAir:
            line(QStringLiteral("Partition Coefficients"));
            line();
            line("Water-air,Kwa," + n(c.Kwa));
            line("Biosolid-air,Ksa," + n(c.Ksa));
            line("Air-water,Kaw," + n(c.Kaw));
            line("Biosolid-water,Ksw," + n(c.Ksw));
            break;
        default:
            break;
        }

        line();
        line(QStringLiteral("Biodegradation"));
        // This line and the empty one after it appear only when the ready test is in use, so the
        // table below has no fixed line number in the file.
        if (c.UseReadyTest) {
            line("Ready Test value:," + n(c.ReadyTestValue) + ",%");
            line();
        }
        line(QStringLiteral(",Half-life in 2000 mg/L MLSS,Half-life in 2000 mg/L MLSS,Half-life "
                            "in biomass,Half-life in biomass,Rate Constant in biomass,Rate "
                            "Constant in biomass"));
        line(QStringLiteral(",hours,days,hours,days,1/hour,1/day"));
        // Pairs each label with its index into the per-type arrays, so the printed order does not
        // depend on the numeric order of the tank type constants.
        const std::pair<const char*, int> rows[] = {{"Primary,", TankPrimary},
                                                    {"Settling,", TankSettling},
                                                    {"Aeration,", TankAeration},
                                                    {"Aerated Lagoon,", TankLagoonAerated},
                                                    {"Facultative Lagoon,", TankLagoonFacultative}};
        for (const auto& [label, i] : rows) {
            line(QString::fromLatin1(label) + n(c.HalfLife_h[i]) + "," + n(c.HalfLife_d[i]) + "," +
                 n(c.HalfLifeBiomass_h[i]) + "," + n(c.HalfLifeBiomass_d[i]) + "," +
                 n(c.RateConstantBiomass_h[i]) + "," + n(c.RateConstantBiomass_d[i]));
        }
        line();
    }

    void plantParameters()
    {
        const PlantRecord& p = m_plant;
        line(QStringLiteral("TREATMENT PLANT PARAMETERS"));
        line();
        // Again two tables share the lines: the influent takes columns 1 to 3 (name, value, unit)
        // and the mass transfer coefficients columns 4 to 6.
        line(QStringLiteral("Influent,,,Mass Transfer Coefficients"));
        line("Water Flow," + n(p.InfluentFlow) + ",m" + m_cubed + "/h,Gas Phase," + n(p.MTCGas) +
             ",m/h");
        line("VSS Flow," + n(p.InfluentVSSFlow) + ",g/h,Liquid Phase," + n(p.MTCLiquid) + ",m/h");
        line("VSS Conc.," + n(p.InfluentVSSConc) + ",g/m" + m_cubed + ",Overall," +
             n(p.MTCOverall) + ",m/h");
        line();

        // Unlike the per-tank tables, this line names each tank beside its value. With only the
        // second of three tanks aerated, the cells after the label are "Tank 1", "n/a", "Tank 2",
        // its value, "Tank 3", "n/a" and then the unit. Every entry ends in a comma, so the unit
        // can follow directly.
        QString mlss = QStringLiteral("MLSS Concentration in Aeration Vessels,");
        for (int i = 0; i < m_tanks; ++i) {
            mlss += QStringLiteral("Tank %1,").arg(i + 1);
            mlss += tank(i).UseAeration ? NumberText::EntryForm(tank(i).OutflowVSSConc)
                                        : QStringLiteral("n/a");
            mlss += u',';
        }
        line(mlss + "g/m" + m_cubed);
        line();
        line();
        line(QStringLiteral("Tanks"));
        line();
        line(tankHeader());
        line(typeLine());
        line("Area," + list(&TankRecord::Area) + ",m" + m_squared);
        line("Depth," + list(&TankRecord::Depth) + ",m");
        line("Volume," + list(&TankRecord::WaterVolume) + ",m" + m_cubed);
        line("Aeration Rate," + list(&TankRecord::AerationRate) + ",m" + m_cubed + "/h");
        line("Biosolids Mass Fraction," + list(&TankRecord::BiosolidsFraction));
        line("Biosolids Volume," + list(&TankRecord::BiosolidsVolume) + ",m" + m_cubed);
        line();
        line("Biosolids Density," + n(p.BiosolidsDensity) + ",kg/m" + m_cubed);
        line();
    }

    // The five stream lines of one quantity, in the order Inflow, Returned, Outflow, Recycle,
    // Remove.
    void streamLines(TankField inflow, TankField returned, TankField outflow, TankField recycle,
                     TankField remove, const QString& ending = {})
    {
        // The labels are bound to the fields by position alone. All five parameters have the same
        // type, so two swapped arguments would compile and print one stream's values under
        // another's name.
        listLines({{"Inflow,", inflow},
                   {"Returned,", returned},
                   {"Outflow,", outflow},
                   {"Recycle,", recycle},
                   {"Remove,", remove}},
                  ending);
    }

    void streamsOfWaterAndSolids()
    {
        // Serves both as the first cell of the heading line and, with one tank, as the ending of
        // the stream lines.
        const QString m3h = "m" + m_cubed + "/h";
        line(QStringLiteral("Streams - Water Flow"));
        line();
        line(m3h + tankHeader());
        line(typeLine());
        // With one tank the water-flow lines carry their unit.
        streamLines(&TankRecord::InflowWaterFlow, &TankRecord::ReturnedWaterFlow,
                    &TankRecord::OutflowWaterFlow, &TankRecord::RecycleWaterFlow,
                    &TankRecord::RemoveWaterFlow, m_tanks == 1 ? "," + m3h : QString());
        line();
        line(QStringLiteral("Fraction of Influent Flow"));
        // RecycleFlow and RemoveFlow are printed as fractions of the influent flow and so carry no
        // unit; the flows themselves are RecycleWaterFlow and RemoveWaterFlow in the table above.
        listLines({{"Recycle,", &TankRecord::RecycleFlow}, {"Remove,", &TankRecord::RemoveFlow}});
        line();

        line(QStringLiteral("Streams - VSS Flow"));
        line();
        line("g/h" + tankHeader());
        line(typeLine());
        streamLines(&TankRecord::InflowVSSFlow, &TankRecord::ReturnedVSSFlow,
                    &TankRecord::OutflowVSSFlow, &TankRecord::RecycleVSSFlow,
                    &TankRecord::RemoveVSSFlow);
        line();

        line(QStringLiteral("Streams - VSS Conc."));
        line();
        line("g/m" + m_cubed + tankHeader());
        line(typeLine());
        streamLines(&TankRecord::InflowVSSConc, &TankRecord::ReturnedVSSConc,
                    &TankRecord::OutflowVSSConc, &TankRecord::RecycleVSSConc,
                    &TankRecord::RemoveVSSConc);
        line();
        line();
    }

    // Per tank the hours and days of one retention time, tanks separated by ",".
    QString hoursAndDays(TankField hours, TankField days) const
    {
        // Two tanks give hours, days, hours, days. As in list(), there is no comma at either end.
        QString text;
        for (int i = 0; i < m_tanks; ++i) {
            if (i > 0)
                text += u',';
            text += n(tank(i).*hours) + "," + n(tank(i).*days);
        }
        return text;
    }

    void retentionTimes()
    {
        const PlantRecord& p = m_plant;
        line(QStringLiteral("Retention times"));
        line();
        // Each tank takes two columns, hours and days.
        QString header, types, units;
        // The header gets a comma on both sides of each tank name, so two tanks give ",Tank
        // 1,,Tank 2,": each name stands over its hours column and the cell over days stays empty.
        for (int i = 0; i < m_tanks; ++i) {
            header += QStringLiteral(",Tank %1,").arg(i + 1);
            const QString name = typeName(tank(i).Type);
            types += u',' + (name.isEmpty() ? name : name + u',');
            units += QStringLiteral(",hours,days");
        }
        line(header);
        line(types);
        line(units);
        line("Biosolids Retention Time," + hoursAndDays(&TankRecord::BiosolidsRetentionTime_h,
                                                        &TankRecord::BiosolidsRetentionTime_d));
        line("Hydraulic Retention Time," + hoursAndDays(&TankRecord::HydraulicRetentionTime_h,
                                                        &TankRecord::HydraulicRetentionTime_d));
        line();
        line(QStringLiteral("Aeration Tank + Following Tanks"));
        // An index at or beyond the tank count means that no tank in use is the aerated one. The
        // aerated totals do not apply then, and their lines show n/a.
        if (p.AeratedTankIndex < m_tanks) {
            line("   Aerated Biosolids Volume," + n(p.AeratedBiosolidsVolume) + ",m" + m_cubed);
            line("   Aerated Biosolids Removal," + n(p.AeratedBiosolidsRemoval) + ",g/h");
            line("   Retention Time," + n(p.AeratedRetentionTime_h) + ",hours," +
                 n(p.AeratedRetentionTime_d) + ",days");
        } else {
            line("   Aerated Biosolids Volume,n/a,m" + m_cubed);
            line(QStringLiteral("   Aerated Biosolids Removal,n/a,g/h"));
            line(QStringLiteral("   Retention Time,n/a,hours"));
        }
        line();
    }

    void results()
    {
        line(QStringLiteral("RESULTS"));
        line();
        line(QStringLiteral("Chemical Mass Balance"));
        line();
        line(QStringLiteral("Removal by Tank"));
        line(tankHeader());
        line(typeLine());
        line(QStringLiteral("g/h"));
        listLines({{"Biodegradation,", &TankRecord::Biodegradation_gh},
                   {"Sludge Removal,", &TankRecord::RemoveFlux_gh},
                   {"Volatilization,", &TankRecord::Volatilization_gh},
                   {"Overall Losses,", &TankRecord::Losses_gh}});
        line();
        line(QStringLiteral("mol/h"));
        listLines({{"Biodegradation,", &TankRecord::Biodegradation_molh},
                   {"Sludge Removal,", &TankRecord::RemoveFlux_molh},
                   {"Volatilization,", &TankRecord::Volatilization_molh},
                   {"Overall Losses,", &TankRecord::Losses_molh}});
        line();
        line(QStringLiteral("%"));
        // The percentage of sludge removal has its own field, SludgeRemoval_pct, whereas the g/h
        // and mol/h rows of the same name print the flux of the Remove stream.
        listLines({{"Biodegradation,", &TankRecord::Biodegradation_pct},
                   {"Sludge Removal,", &TankRecord::SludgeRemoval_pct},
                   {"Volatilization,", &TankRecord::Volatilization_pct},
                   {"Overall Losses,", &TankRecord::Losses_pct}});
        line();
        line();

        const MassBalanceTotals& t = m_totals;
        line(QStringLiteral("Overall Mass Balance, g/h,mol/h,%"));
        line("Influent," + n(t.Influent_gh) + "," + n(t.Influent_molh) + "," + n(t.Influent_pct));
        line("Effluent," + n(t.Effluent_gh) + "," + n(t.Effluent_molh) + "," + n(t.Effluent_pct));
        // The removed totals are kept in the plant record; the influent and effluent lines above
        // come from the mass balance totals.
        line("Total Removed," + n(m_plant.TotalLosses_gh) + "," + n(m_plant.TotalLosses_molh) +
             "," + n(m_plant.TotalLosses_pct));
        line();

        line(QStringLiteral("Tanks"));
        line(tankHeader());
        line(typeLine());
        // The same field is printed for every chemical; only its caption and unit change, and both
        // are chosen from the chemical so that they agree.
        line(modGeneral::FugacityCaption(m_chem) + "," + list(&TankRecord::Fugacity) + "," +
             modGeneral::FugacityUnit(m_chem, m_general));
        line();
        // With two or three tanks the concentration lines end in one more comma.
        const QString more = m_tanks > 1 ? QStringLiteral(",") : QString();
        const QString gm3 = ",g/m" + m_cubed + more;
        const QString molm3 = ",mol/m" + m_cubed + more;
        line("Conc.(Water)," + list(&TankRecord::ConcWater_gm3) + gm3);
        line("Conc.(Biosolids)," + list(&TankRecord::ConcBiosolids_gm3) + gm3);
        line("Conc.(Total)," + list(&TankRecord::ConcTotal_gm3) + gm3);
        // This line ends in a comma whatever the number of tanks, while the mol line below adds
        // one only with two or three.
        line("Amount," + list(&TankRecord::Amount_g) + ",g,");
        line();
        line("Conc.(Water)," + list(&TankRecord::ConcWater_molm3) + molm3);
        line("Conc.(Biosolids)," + list(&TankRecord::ConcBiosolids_molm3) + molm3);
        line("Conc.(Total)," + list(&TankRecord::ConcTotal_molm3) + molm3);
        line("Amount," + list(&TankRecord::Amount_mol) + ",mol" + more);
        line();
    }

    // The seven flux lines: the five streams, then biodegradation and volatilization.
    void fluxLines(TankField inflow, TankField returned, TankField outflow, TankField recycle,
                   TankField remove, TankField biodegradation, TankField volatilization)
    {
        streamLines(inflow, returned, outflow, recycle, remove);
        listLines({{"Biodegradation,", biodegradation}, {"Volatilization,", volatilization}});
    }

    void streamsOfChemical()
    {
        const bool aquivalence = modGeneral::UsesAquivalence(m_chem);
        line(QStringLiteral("Streams - Z Values"));
        line(modGeneral::ZValueUnit(m_chem, "mol / m" + m_cubed + " Pa") + tankHeader());
        line(typeLine());
        streamLines(&TankRecord::ZInflow, &TankRecord::ZReturned, &TankRecord::ZOutflow,
                    &TankRecord::ZRecycle, &TankRecord::ZRemove);
        line();

        line(QStringLiteral("Streams - Flow Rates"));
        line(tankHeader());
        line();
        line(typeLine());
        line(QStringLiteral("g/h"));
        fluxLines(&TankRecord::InflowFlux_gh, &TankRecord::ReturnedFlux_gh,
                  &TankRecord::OutflowFlux_gh, &TankRecord::RecycleFlux_gh,
                  &TankRecord::RemoveFlux_gh, &TankRecord::Biodegradation_gh,
                  &TankRecord::Volatilization_gh);
        line();
        line(QStringLiteral("mol/h"));
        fluxLines(&TankRecord::InflowFlux_molh, &TankRecord::ReturnedFlux_molh,
                  &TankRecord::OutflowFlux_molh, &TankRecord::RecycleFlux_molh,
                  &TankRecord::RemoveFlux_molh, &TankRecord::Biodegradation_molh,
                  &TankRecord::Volatilization_molh);
        line();

        line(QStringLiteral("Streams - Concentrations"));
        line(tankHeader());
        line(typeLine());
        line("g/m" + m_cubed);
        streamLines(&TankRecord::InflowConc_gm3, &TankRecord::ReturnedConc_gm3,
                    &TankRecord::OutflowConc_gm3, &TankRecord::RecycleConc_gm3,
                    &TankRecord::RemoveConc_gm3);
        line();
        line("mol/m" + m_cubed);
        streamLines(&TankRecord::InflowConc_molm3, &TankRecord::ReturnedConc_molm3,
                    &TankRecord::OutflowConc_molm3, &TankRecord::RecycleConc_molm3,
                    &TankRecord::RemoveConc_molm3);
        line();

        line(QStringLiteral("Streams - D Values"));
        // Either unit gives mol/h when D is multiplied by the quantity it belongs to: m³/h times
        // an aquivalence in mol/m³, or mol/(Pa h) times a fugacity in Pa.
        line((aquivalence ? "m" + m_cubed + "/h" : QStringLiteral("mol/Pa.h")) + tankHeader());
        line(typeLine());
        fluxLines(&TankRecord::DInflow, &TankRecord::DReturned, &TankRecord::DOutflow,
                  &TankRecord::DRecycle, &TankRecord::DRemove, &TankRecord::DBiodegradation,
                  &TankRecord::DVolatilization);

        bool anyAerated = false;
        for (int i = 0; i < m_tanks; ++i)
            anyAerated = anyAerated || tank(i).UseAeration;
        // The bubble line is the last of this section, so returning here leaves out both it and
        // the empty line before it.
        if (!anyAerated)
            return;
        line();
        QString bubbles = QStringLiteral("Bubble Volat'n,");
        // A single tank that gets here must be aerated, so it needs no "-" case and its value ends
        // the line. With several tanks every entry ends in a comma: if only the second of three is
        // aerated, the cells are "-", its value and "-".
        if (m_tanks == 1) {
            bubbles += n(tank(0).DVolatilizationBubbles);
        } else {
            for (int i = 0; i < m_tanks; ++i)
                bubbles += tank(i).UseAeration ? n(tank(i).DVolatilizationBubbles) + u','
                                               : QStringLiteral("-,");
        }
        line(bubbles);
    }

    // The plant's conditions, after every other line and only when the computation took them:
    // the optional inputs as used (each given or its default), the lines that say what was
    // taken, and what they gave.
    void conditions()
    {
        // Without conditions in use the file simply ends after the D values.
        if (!modConditions::InUse(m_chem, m_plant))
            return;
        using namespace InputFields;
        const ChemicalRecord& c = m_chem;
        const bool typeOne = ChemicalTypeOf(c.Type) == ChemicalType::Properties;
        line();
        line(QStringLiteral("PLANT CONDITIONS"));
        line();
        line(QStringLiteral("Optional Inputs,Value,Unit,"));
        const auto unit = [this](const Field& f) {
            // The field table holds units as UTF-8 with the standard degree sign, which is swapped
            // for the one chosen in the general values. front() needs m_degree to hold at least
            // one character; the constructor passes UnitSign a fallback sign for that.
            return QString::fromUtf8(f.unit).trimmed().replace(u'\u00B0', m_degree.front());
        };
        const ChemicalChoice choice = ChoiceOf(c);
        if (typeOne) {
            static constexpr const char* kinds[] = {"neutral", "acid", "base"};
            // The stored number is checked before it indexes the three words, so 1 reads "acid", 2
            // reads "base" and anything outside 0 to 2 falls back to "neutral".
            const int kind = c.Dissociation >= 0 && c.Dissociation <= 2 ? c.Dissociation : 0;
            line(QStringLiteral("Dissociation,") + QLatin1String(kinds[kind]) + ",," +
                 (c.Dissociation == DissociationNeutral ? "default" : "given"));
        }
        for (const Field& f : ChemicalOptionalFields) {
            // Only the optional chemical fields that apply to this chemical's choices are listed;
            // the others would show inputs the computation does not take.
            if (!f.chemicalOptional || !AppliesTo(f, choice))
                continue;
            const OptionalSingle given = OptionalIn(c, f);
            // A missing value with a fixed default is still printed, marked "default". The
            // biodegradation temperature gets through without one, and its value comes from
            // EffectiveValue like the rest.
            if (!given && !f.emptyValue && f.rule != EntryRule::BiodegradationTemperature)
                continue; // a measured Kd that is not given: the estimate from D is used
            line(QLatin1String(f.column) + u',' + n(EffectiveValue(c, m_plant, f)) + u',' +
                 unit(f) + u',' + (given ? "given" : "default"));
        }
        // The plant's fields have no such filter: each one gets a line, whether it was given or
        // not.
        for (const Field& f : PlantOptionalFields)
            line(QLatin1String(f.column) + u',' + n(EffectiveValue(c, m_plant, f)) + u',' +
                 unit(f) + u',' + (OptionalIn(m_plant, f) ? "given" : "default"));
        line();
        // These are whole sentences that may hold commas, and textCell keeps each of them in one
        // cell.
        for (const std::string& taken : modConditions::Lines(c, m_plant))
            line(textCell(taken));
        line();
        line(QStringLiteral("At the Plant"));
        line("Temperature," + n(c.PlantTemperature_K) + ",K");
        if (typeOne) {
            line("Neutral fraction," + n(c.NeutralFraction));
            line("Henry's Law Constant at the plant," + n(c.HenrysLawConstantPlant) + ",Pa.m" +
                 m_cubed + "/mol");
            line("Effective Henry's Law Constant," + n(c.HenrysLawConstantEffective) + ",Pa.m" +
                 m_cubed + "/mol");
            // A measured Kd takes the place of the distribution ratio, so only one of the two
            // lines is printed. The optional is read only after this test has found a value.
            if (c.SludgeKd_Lkg)
                line("Measured sludge Kd," + n(*c.SludgeKd_Lkg) + ",L/kg");
            else
                line("Distribution ratio D," + n(c.DistributionRatio));
        }
        // The values below are written in array order, so these captions must follow the order of
        // the tank type indexes. It differs from the order of the biodegradation table, where
        // settling comes before aeration.
        line(QStringLiteral(",Primary,Aeration,Settling,Aerated Lagoon,Facultative Lagoon"));
        QString halfLives = QStringLiteral("Half-life at the plant (hours)");
        for (const float h : c.HalfLifePlant_h)
            halfLives += u',' + n(h);
        line(halfLives);
    }

    const modSimDocument::Sources m_sources;
    const ChemicalRecord& m_chem;
    const PlantRecord& m_plant;
    const MassBalanceTotals& m_totals;
    // Must stay declared before the three unit signs: members are initialized in order of
    // declaration, and the signs are read from it.
    const GeneralValues& m_general;
    const int m_tanks;
    const QString m_shortDate;
    const QString m_degree, m_cubed, m_squared;
    // Empty until text() is first called, which is how text() knows that the file is still to be
    // built.
    QString m_text;
};

} // namespace

QByteArray SimulationFileBytes(const SimulationState& state, const QString& shortDate,
                               FileEncoding encoding, const modSimDocument::Sources& sources)
{
    SimulationFile file(state, shortDate, sources);
    // The UTF-8 form starts with the byte order mark, by which spreadsheet programs recognize the
    // encoding. Windows-1252 has no such mark and cannot hold every character; OutsideWindows1252
    // lets a caller find those beforehand.
    if (encoding == FileEncoding::Utf8)
        return QByteArrayLiteral("\xEF\xBB\xBF") + file.text().toUtf8();
    return NumberText::ToWindows1252(file.text());
}

QStringList OutsideWindows1252(const SimulationState& state)
{
    // Builds the whole file text rather than looking at single fields, so the unit signs and the
    // date are checked along with the user's own text. The temporary SimulationFile lives until
    // the call has finished, which keeps the reference from text() valid.
    return NumberText::OutsideWindows1252(
        SimulationFile(state, ShortDateText(state.General)).text());
}

QString ShortDateText(const GeneralValues& general)
{
    const std::chrono::year_month_day& d = general.SimDate;
    // A date that is not a real calendar day gives an empty text, so the date cell in the file
    // stays empty.
    if (!d.ok())
        return {};
    const QDate date(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                     static_cast<int>(static_cast<unsigned>(d.day())));
    // The format follows the system's locale, so the same simulation can show its date differently
    // on another computer. SimulationFileBytes takes the text as an argument and does not depend
    // on that setting itself.
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QResult<> SaveSimulation(const QString& path, const SimulationState& state, FileEncoding encoding,
                         const modSimDocument::Sources& sources)
{
    // The complete contents are built in memory before the writer is called, so nothing is
    // computed while the file is being written.
    const QResult<> written = modFileWriter::WriteFile(
        path, SimulationFileBytes(state, ShortDateText(state.General), encoding, sources));
    if (!written.ok()) {
        // Both texts go into one arg() call, which fills the two places in a single pass. With two
        // chained calls, a path that itself contains "%2" would be filled with the message.
        return QFailure{QStringLiteral("The simulation file %1 could not be written: %2.")
                            .arg(path, written.message())};
    }
    return {};
}

} // namespace modSaveCode
