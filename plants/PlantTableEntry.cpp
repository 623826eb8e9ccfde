// SPDX-License-Identifier: GPL-3.0-or-later
#include "plants/PlantTableEntry.h"

#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modTankTypes.h"
#include "shell/AppContext.h"
#include "shell/EntryView.h"
#include "shell/UiBuilders.h"
#include "store/ModelDatabase.h"
#include "store/modDBTreatOps.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace TreatPropSupport;
using EntryView::Frame;
using EntryView::Line;
using Ui::indexed;

namespace {

const char* const AddTitle = "Treatment Plant Database Addition";
const char* const AddIntro = "The following addition will be made to the Treatment Plant Database.";
const char* const AddCheck =
    "Please check your entries,\nthen select \"Add\" to proceed, or \"Cancel\".";
const char* const DeleteCheck =
    "Please check your entries, then select \"Delete\" to proceed, or \"Cancel\".";

const std::array<ActionCaptions, 6> Captions = {{
    {DbAction::Add, AddTitle, AddIntro, AddCheck, "&Add"},
    {DbAction::Rename, AddTitle, AddIntro, AddCheck, "&Add"},
    {DbAction::Change, "Treatment Plant Database Change",
     "The following Treatment Plant is currently in the Treatment Plant Database. Selection of "
     "the \"Change\" Button will cause the existing values to be replaced.",
     "You may select \"Cancel\" to go back and change the Treatment Plant name, if desired, or "
     "select \"Change\" to proceed.",
     "Change"},
    {DbAction::DeleteFromDatabase, "Treatment Plant Database Deletion",
     "The following Treatment Plant will be deleted from the Treatment Plant Database.",
     DeleteCheck, "D&elete"},
    {DbAction::DeleteFromSimulation, "Simulation Deletion",
     "The following Treatment Plant will be deleted from the current simulation.", DeleteCheck,
     "D&elete"},
    {DbAction::ReturnOriginal, "Simulation Deletion",
     "The following Treatment Plant will be deleted from the current simulation. In the case of "
     "a chemical whose values you have changed, the original values are retained in the "
     "database.",
     DeleteCheck, "D&elete"},
}};

const DbWindowTexts Texts = {
    "frmDBMessSystem",
    "Treatment Plant Database Message",
    "The Treatment Plant you have selected to save is in the\n"
    "Treatment Plant Database, however one or more of the \n"
    "Treatment Plant properties differ from those in the Database.",
    "RENAME this Treatment Plant and add to the database.",
    "frmConfirmSystem",
    "lblDbOp",
    "lblInfo",
    "Image1",
    Captions,
};

// Both kinds of lagoon show as one type; the aeration box tells them apart.
const QString Lagoon = QStringLiteral("Lagoon");

} // namespace

PlantTableEntry::PlantTableEntry(AppContext& context, ModelDatabase& db, PlantEntryTexts entry)
    : DbTableEntry(context, Texts, entry.name), m_db(db), m_entry(std::move(entry))
{
}

std::optional<QString> PlantTableEntry::storedName(const QString& name, QWidget* parent) const
{
    auto stored = modDBTreatOps::StoredSystemName(m_db, name);
    if (!m_context.messages.reportFailure(stored, parent))
        return std::nullopt;
    return std::move(stored.value());
}

int PlantTableEntry::tankCount() const
{
    const double number = std::nearbyint(NumberAtStart(m_entry.numberOfTanks));
    return static_cast<int>(std::clamp(number, 0.0, double(TankSlots)));
}

std::array<int, TankSlots> PlantTableEntry::tankTypes() const
{
    std::array<int, TankSlots> types{};
    bool primaryPassed = false;
    for (int i = 0; i < tankCount(); ++i) {
        const TankEntryTexts& tank = m_entry.tanks[std::size_t(i)];
        types[std::size_t(i)] =
            modTankTypes::DeriveTankType(tank.lagoon, tank.aeration != 0, primaryPassed);
    }
    return types;
}

QWidget* PlantTableEntry::makeView(const QString& shownName, QWidget* parent) const
{
    const GeneralValues& general = m_context.state.General;
    const QString perHour = CubicMetresPerHour(general);
    const QString concentration = GramsPerCubicMetre(general);
    const QString metresPerHour = QStringLiteral("m/h");

    EntryView::Layout layout;
    layout.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    layout.top = {{.caption = QStringLiteral("System Name"),
                   .text = shownName,
                   .objectName = QStringLiteral("lblName"),
                   .isName = true},
                  {QStringLiteral("Total number of tanks"), m_entry.numberOfTanks,
                   QStringLiteral("lblNumber")}};
    layout.stack = {{{QStringLiteral(" Influent "),
                      QStringLiteral("fraInfluent"),
                      {{{QStringLiteral("Total Flow"), m_entry.influentTotal,
                         QStringLiteral("lblInfluentTotal"), perHour},
                        {QStringLiteral("VSS Conc."), m_entry.influentVSS,
                         QStringLiteral("lblInfluentVSS"), concentration}}}}},
                    {{QStringLiteral(" Mass Transfer Coefficients "),
                      QStringLiteral("fraMTC"),
                      {{{QStringLiteral("Liquid Phase"), m_entry.mtcLiquid,
                         QStringLiteral("lblMTCLiquid"), metresPerHour},
                        {QStringLiteral("Gas Phase"), m_entry.mtcGas, QStringLiteral("lblMTCGas"),
                         metresPerHour}}}}}};
    // The descriptive texts that are given, long ones elided (whole in their tooltip).
    EntryView::Lines texts;
    for (const auto& [caption, text, name] :
         {std::tuple{QStringLiteral("Location"), m_entry.location, QStringLiteral("lblLocation")},
          std::tuple{QStringLiteral("Source"), m_entry.source, QStringLiteral("lblSource")},
          std::tuple{QStringLiteral("Notes"), m_entry.notes, QStringLiteral("lblNotes")}})
        if (!text.isEmpty())
            texts.push_back({.caption = caption,
                             .text = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                             .objectName = name,
                             .isName = true});
    if (!texts.empty())
        layout.stack.push_back(
            {{QStringLiteral(" Sources "), QStringLiteral("fraSources"), {texts}}});
    // The conditions that are given.
    EntryView::Lines conditions;
    for (std::size_t c = 0; c < InputFields::PlantOptionalFields.size(); ++c) {
        const InputFields::Field& f = InputFields::PlantOptionalFields[c];
        if (m_entry.conditions[c].isEmpty())
            continue;
        QString unit = QString::fromUtf8(f.unit).trimmed();
        unit.replace(u'\u00B0', modGeneral::UnitSign(general.DegreeSign, u'\u00B0').front());
        conditions.push_back({Ui::qs(InputFields::LabelOf(f)), m_entry.conditions[c],
                              QStringLiteral("lbl") + QString::fromLatin1(f.column).remove(u' '),
                              unit});
    }
    if (!conditions.empty())
        layout.stack.push_back(
            {{QStringLiteral(" Conditions "), QStringLiteral("fraConditions"), {conditions}}});

    layout.pagesName = QStringLiteral("sstTanks");
    const std::array<int, TankSlots> types = tankTypes();
    for (int i = 0; i < tankCount(); ++i) {
        const TankEntryTexts& tank = m_entry.tanks[std::size_t(i)];
        const int type = types[std::size_t(i)];
        const bool aerated = tank.aeration != 0;
        // A value the tank does not use shows nothing, nor does its unit.
        const auto used = [](bool inUse, const QString& text) { return inUse ? text : QString(); };
        const Line typeLine = {QStringLiteral("Tank Type"),
                               modTankTypes::IsLagoon(type)
                                   ? Lagoon
                                   : QString::fromLatin1(TankTypeNames[std::size_t(type)]),
                               indexed("lblType", i)};
        layout.pages.push_back(
            {QStringLiteral("Tank %1").arg(i + 1),
             indexed("fraTank", i),
             {{typeLine,
               {QStringLiteral("Area"), tank.area, indexed("lblArea", i), SquareMetres(general)},
               {QStringLiteral("Depth"), tank.depth, indexed("lblDepth", i), QStringLiteral("m")},
               {QStringLiteral("Biomass fraction of VSS"), tank.fractBiosolids,
                indexed("lblFractBiosolids", i)},
               {QStringLiteral("Sludge VSS Conc."), tank.sludge, indexed("lblSludgeVSSConc", i),
                used(SingleAtStart(tank.sludge) != 0, concentration), indexed("lblSludgeUnit", i)},
               {QStringLiteral("Outflow -- (ML)VSS Conc."), tank.outflow, indexed("lblOutFlow", i),
                concentration}},
              {{.caption = QStringLiteral("Aeration Rate"),
                .text = used(aerated, tank.aerationRate),
                .objectName = indexed("lblAerationRate", i),
                .unit = used(aerated, perHour),
                .unitName = indexed("lblAerationUnit", i),
                .check = tank.aeration,
                .checkName = indexed("chkAerationRate", i)},
               {QStringLiteral("Fraction of Influent Flow")},
               {.caption = QStringLiteral("Recycled"),
                .text = used(tank.recycle != 0, tank.recycleFraction),
                .objectName = indexed("lblRecycleTotal", i),
                .check = tank.recycle,
                .checkName = indexed("chkRecycle", i)},
               {.caption = QStringLiteral("Removed"),
                .text = used(tank.remove != 0, tank.removeFraction),
                .objectName = indexed("lblRemoveTotal", i),
                .check = tank.remove,
                .checkName = indexed("chkRemove", i)}}}});
    }
    return EntryView::make(layout, parent);
}

PlantRecord& PlantTableEntry::tableCopy() const
{
    return m_context.state.General.PlantTableCopy;
}

void PlantTableEntry::takeShown(const QString& shownName)
{
    PlantRecord& plant = tableCopy();
    const int count = tankCount();
    const std::array<int, TankSlots> types = tankTypes();
    plant.Name = Ui::ss(shownName);
    plant.NumberOfTanks = static_cast<std::uint8_t>(count);
    plant.InfluentFlow = SingleAtStart(m_entry.influentTotal);
    plant.InfluentVSSConc = SingleAtStart(m_entry.influentVSS);
    plant.MTCLiquid = SingleAtStart(m_entry.mtcLiquid);
    plant.MTCGas = SingleAtStart(m_entry.mtcGas);
    plant.Location = Ui::ss(m_entry.location);
    plant.Notes = Ui::ss(m_entry.notes);
    plant.Source = Ui::ss(m_entry.source);
    for (std::size_t c = 0; c < InputFields::PlantOptionalFields.size(); ++c)
        InputFields::OptionalIn(plant, InputFields::PlantOptionalFields[c]) =
            m_entry.conditions[c].isEmpty() ? OptionalSingle()
                                            : OptionalSingle(SingleAtStart(m_entry.conditions[c]));
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const TankEntryTexts& shown = m_entry.tanks[i];
        TankRecord& tank = plant.Tanks[i];
        const auto flag = [](int value) { return value != 0 ? VbTrue : VbFalse; };
        // A value the tank does not use is stored as 0, whatever its field still holds.
        const auto used = [](int value, const QString& text) {
            return value != 0 ? SingleAtStart(text) : 0.0f;
        };
        tank.Type = types[i];
        tank.Area = SingleAtStart(shown.area);
        tank.Depth = SingleAtStart(shown.depth);
        tank.OutflowVSSConc = SingleAtStart(shown.outflow);
        tank.UseAeration = flag(shown.aeration);
        tank.UseRecycle = flag(shown.recycle);
        tank.UseRemove = flag(shown.remove);
        tank.AerationRate = used(shown.aeration, shown.aerationRate);
        tank.BiosolidsFraction = SingleAtStart(shown.fractBiosolids);
        tank.RecycleFlow = used(shown.recycle, shown.recycleFraction);
        tank.RemoveFlow = used(shown.remove, shown.removeFraction);
        tank.SludgeConc = SingleAtStart(shown.sludge);
    }
}

bool PlantTableEntry::allows(DbAction action, const QString& name, QWidget* parent) const
{
    if ((action != DbAction::Change && action != DbAction::DeleteFromDatabase) ||
        !IsProtectedPlantName(name))
        return true;
    // The table refuses the reference plant itself; the dialog never offers it, and reached all
    // the same the refusal comes under the plant table's own title.
    MessageService& messages = m_context.messages;
    messages.show(QStringLiteral("Treatment Plant Database"),
                  modDBTreatOps::ProtectedPlantSentence(), messages.catalogue().StyleWarning,
                  parent);
    return false;
}

QResult<> PlantTableEntry::addRow()
{
    return modDBTreatOps::AddSystem(m_db, tableCopy());
}

QResult<> PlantTableEntry::changeRow()
{
    return modDBTreatOps::SaveSystemChanges(m_db, tableCopy());
}

QResult<> PlantTableEntry::deleteRow(const QString& name, DbOutcome& outcome)
{
    const QResult<> status = modDBTreatOps::DeleteSystem(m_db, name);
    if (status.ok()) {
        tableCopy().Name.clear();
        outcome.refreshList = true;
    }
    return status;
}

void PlantTableEntry::leaveSimulation(DbOutcome& outcome)
{
    // The entry is not stored: it leaves the plant dialog, and PlantTableCopy forgets it, so the
    // next opening does not bring it back. The table and the simulation's PlantRecord (written
    // only by OK) are not touched.
    modGeneral::ResetPlant(tableCopy());
    outcome.clearEntry = true;
}

bool PlantTableEntry::returnToStored(DbOutcome& outcome, QWidget* parent)
{
    MessageService& messages = m_context.messages;
    if (messages.show(QStringLiteral("Changes Reversed"),
                      QStringLiteral("The original values for this treatment system will now be "
                                     "displayed."),
                      messages.catalogue().StyleWarning, parent) != AnswerOK)
        return true;
    const std::optional<QString> stored = storedName(m_entry.name, parent);
    if (!stored)
        return false;
    const auto original =
        modDBTreatOps::LoadSystem(m_db, stored->isEmpty() ? m_entry.name : *stored);
    if (!messages.reportFailure(original, parent))
        return false;
    tableCopy() = original.value();
    outcome.refreshList = true;
    return true;
}
