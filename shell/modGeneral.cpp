#include "modGeneral.h"

#include "NumberText.h"

#include <QDate>
#include <QTime>

namespace modGeneral {

QString FormatForDisplay(double value)
{
    return NumberText::FormatForDisplay(value);
}

void ResetChemical(ChemicalRecord& chem)
{
    chem = ChemicalRecord{};
    chem.Type = 1;
}

void ResetPlant(PlantRecord& plant)
{
    plant = PlantRecord{};
    for (TankRecord& tank : plant.Tanks)
        tank.Type = TankNotInUse;
}

void CopyChemicalInputs(ChemicalRecord& destination, const ChemicalRecord& source)
{
    destination.Name = source.Name;
    destination.Type = source.Type;
    destination.MolarMass = source.MolarMass;
    destination.DataTemperature_C = source.DataTemperature_C;
    switch (source.Type) {
    case 1:
        destination.logKow = source.logKow;
        destination.VapourPressure = source.VapourPressure;
        destination.WaterSolubility_g = source.WaterSolubility_g;
        break;
    case 2:
        destination.Kaw = source.Kaw;
        destination.Ksw = source.Ksw;
        break;
    case 3:
        destination.Ksa = source.Ksa;
        destination.Kwa = source.Kwa;
        break;
    default:
        break;
    }
    destination.UseReadyTest = source.UseReadyTest;
    if (source.UseReadyTest)
        destination.ReadyTestValue = source.ReadyTestValue;
    else
        destination.HalfLife_h = source.HalfLife_h;
}

void SetVersionTexts(GeneralValues& general)
{
    general.VersionText = "Version 2.11";
    general.VersionDate = "June 2024";
    general.CopyrightText = "Copyright \u00A9 2024 Fendra Modelling Group";
}

void SetUnitSigns(GeneralValues& general)
{
    general.DegreeSign = "\u00B0";
    general.CubedSign = "\u00B3";
    general.SquaredSign = "\u00B2";
    general.MicroSign = "\u00B5";
    general.CopyrightSign = "\u00A9";
}

QString UnitSign(const std::string& stored, char16_t sign)
{
    return stored.empty() ? QString(QChar(sign)) : QString::fromStdString(stored);
}

bool UsesAquivalence(const ChemicalRecord& chem)
{
    return chem.Type == 2;
}

QString FugacityCaption(const ChemicalRecord& chem)
{
    return UsesAquivalence(chem) ? QStringLiteral("Aquivalence") : QStringLiteral("Fugacity");
}

QString FugacityUnit(const ChemicalRecord& chem, const GeneralValues& general)
{
    return UsesAquivalence(chem) ? QStringLiteral("mol/m") + UnitSign(general.CubedSign, u'\u00B3')
                                 : QStringLiteral("Pa");
}

QString ZValueUnit(const ChemicalRecord& chem, const QString& otherUnit)
{
    return UsesAquivalence(chem) ? QStringLiteral("unitless") : otherUnit;
}

void CopyPlantInputs(PlantRecord& destination, const PlantRecord& source)
{
    destination.Name = source.Name;
    destination.NumberOfTanks = source.NumberOfTanks;
    destination.InfluentFlow = source.InfluentFlow;
    destination.InfluentVSSConc = source.InfluentVSSConc;
    destination.MTCGas = source.MTCGas;
    destination.MTCLiquid = source.MTCLiquid;
    for (int i = 0; i < TankSlots; ++i) {
        TankRecord& to = destination.Tanks[i];
        const TankRecord& from = source.Tanks[i];
        to.Type = from.Type;
        to.AerationRate = from.AerationRate;
        to.Area = from.Area;
        to.Depth = from.Depth;
        to.BiosolidsFraction = from.BiosolidsFraction;
        to.RecycleFlow = from.RecycleFlow;
        to.RemoveFlow = from.RemoveFlow;
        to.SludgeConc = from.SludgeConc;
        to.OutflowVSSConc = from.OutflowVSSConc;
        to.UseAeration = from.UseAeration;
        to.UseRecycle = from.UseRecycle;
        to.UseRemove = from.UseRemove;
    }
}

void ForgetChemicalEntry(SimulationState& state)
{
    ResetChemical(state.General.WorkingChemical);
    ResetChemical(state.Dialogs.AcceptedChemical);
}

void ForgetPlantEntry(SimulationState& state)
{
    ResetPlant(state.General.PlantTableCopy);
    ResetPlant(state.Dialogs.AcceptedPlant);
}

void StampDateAndTime(GeneralValues& general)
{
    const QDate today = QDate::currentDate();
    general.SimDate = std::chrono::year_month_day{
        std::chrono::year{today.year()}, std::chrono::month{static_cast<unsigned>(today.month())},
        std::chrono::day{static_cast<unsigned>(today.day())}};
    general.SimTime = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

} // namespace modGeneral
