// SPDX-License-Identifier: GPL-3.0-or-later
#include "chemicals/ChemTableEntry.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modFendraCalcs.h"
#include "shell/AppContext.h"
#include "shell/EntryView.h"
#include "shell/UiBuilders.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"

#include <algorithm>

using EntryView::Frame;
using EntryView::Line;
using EntryView::Lines;
using Ui::indexed;

namespace {

const char* const AddIntro = "The following addition will be made to the Chemical Database.";
const char* const AddCheck =
    "Please check your entries, then select \"Add\" to proceed, or \"Cancel\".";
const char* const DeleteCheck =
    "Please check your entries, then select \"Delete\" to proceed, or \"Cancel\".";

// The last row also stands for any other action.
const std::array<ActionCaptions, 5> Captions = {{
    {DbAction::Add, "Chemical Database Addition", AddIntro, AddCheck, "&Add"},
    {DbAction::Rename, "Chemical Database Addition", AddIntro, AddCheck, "&Add"},
    {DbAction::Change, "Chemical Database Change",
     "The following Chemical is currently in the Chemical Database.  Selection of the "
     "\"Change\" Button will cause the existing values to be replaced.",
     "You may select \"Cancel\" to go back and change the Chemical name, if desired, or select "
     "\"Change\" to proceed.",
     "Chan&ge"},
    {DbAction::DeleteFromDatabase, "Chemical Database Deletion",
     "The following Chemical will be deleted from the Chemical Database.", DeleteCheck, "D&elete"},
    {DbAction::ReturnOriginal, "Simulation Deletion",
     "The following chemical will be deleted from the current simulation", DeleteCheck, "D&elete"},
}};

const DbWindowTexts Texts = {
    "frmDBMessChem",
    "Chemical Database Message",
    "The Chemical you have selected to save is in the\n"
    "Chemical Database, however one or more of the \n"
    "Chemical properties differ from those in the Database.",
    "RENAME this chemical and add to the database.",
    "frmConfirmChem",
    "Label1",
    "Label2",
    "imgInfo",
    Captions,
};

const std::array<const char*, 5> HalfLifeCaptions = {"Primary", "Aeration", "Secondary",
                                                     "Aerated Lagoon", "Facultative Lagoon"};

// The five half-lives (or Ready Test estimates) under their tank types.
Lines halfLifeLines(const char* heading, const char* name, const std::array<QString, 5>& texts)
{
    Lines lines = {{QString::fromLatin1(heading)}};
    for (int i = 0; i < 5; ++i)
        lines.push_back({QString::fromLatin1(HalfLifeCaptions[std::size_t(i)]),
                         texts[std::size_t(i)], indexed(name, i)});
    return lines;
}

} // namespace

ChemEntryTexts EntryTextsOf(const ChemicalRecord& chem)
{
    ChemEntryTexts texts;
    const auto entry = [](float v) { return NumberText::EntryForm(v); };
    texts.Name = Ui::qs(chem.Name);
    texts.Type = QString::number(chem.Type);
    texts.MolarMass = entry(chem.MolarMass);
    texts.DataTemperature = entry(chem.DataTemperature_C);
    if (const std::optional<ChemicalType> type = ChemicalTypeOf(chem.Type))
        for (const InputFields::ChemicalColumn c : InputFields::TypeColumns(*type))
            texts.PartCoeffs.push_back(
                entry(InputFields::ValueIn(chem, InputFields::ChemicalFields[c])));
    texts.ReadyTestMode = InputFields::on(chem.UseReadyTest);
    if (texts.ReadyTestMode) {
        texts.ReadyTestValue = entry(chem.ReadyTestValue);
        const TypeArray row = modFendraCalcs::ReadyTestRow(chem.ReadyTestValue);
        for (std::size_t i = 0; i < 5; ++i)
            texts.ReadyTestEstimates[i] = entry(row[i]);
    }
    for (std::size_t i = 0; i < 5; ++i)
        texts.HalfLives[i] = entry(chem.HalfLife_h[i]);
    for (const auto& f : InputFields::ChemicalTextFields)
        texts.Descriptive.push_back(Ui::qs(chem.*f.chemical));
    for (const auto& f : InputFields::ChemicalOptionalFields) {
        if (f.chemicalWhole) {
            const std::int32_t kind = chem.*f.chemicalWhole;
            texts.Optional.push_back(kind == DissociationNeutral ? QString()
                                                                 : QString::number(kind));
        } else {
            const OptionalSingle v = InputFields::OptionalIn(chem, f);
            texts.Optional.push_back(v ? entry(*v) : QString());
        }
    }
    return texts;
}

ChemTableEntry::ChemTableEntry(AppContext& context, ModelDatabase& db, ChemEntryTexts entry,
                               ChemicalRecord* record)
    : DbTableEntry(context, Texts, entry.Name), m_db(db), m_entry(std::move(entry)),
      m_record(record)
{
}

std::optional<QString> ChemTableEntry::storedName(const QString& name, QWidget* parent) const
{
    const auto stored = modDBChemOps::FindChemicalFolded(m_db, name);
    if (!m_context.messages.reportFailure(stored, parent))
        return std::nullopt;
    return stored.value() ? Ui::qs(stored.value()->Name) : QString();
}

QWidget* ChemTableEntry::makeView(const QString& shownName, QWidget* parent) const
{
    const GeneralValues& general = m_context.state.General;
    const QString cubed = modGeneral::UnitSign(general.CubedSign, u'\u00B3');
    const QString degrees = modGeneral::UnitSign(general.DegreeSign, u'\u00B0');
    const std::optional<ChemicalType> type = ChemicalTypeOf(m_entry.Type.toInt());
    const auto part = [this](std::size_t k) {
        return k < m_entry.PartCoeffs.size() ? m_entry.PartCoeffs[k] : QString();
    };
    // The frame of the dimensionless partition coefficients of type 2 or 3.
    const auto coefficients = [&](ChemicalType t, const char* caption1, const char* name1,
                                  const char* caption2, const char* name2) {
        return Frame{QStringLiteral("Partition Coefficients for Type %1").arg(StoredType(t)),
                     QStringLiteral("fraPartCoeff%1").arg(StoredType(t)),
                     {{{QLatin1String(caption1), part(0), QLatin1String(name1)},
                       {QLatin1String(caption2), part(1), QLatin1String(name2)},
                       {QStringLiteral("Note: Partition Coefficients are dimensionless.")}}},
                     type == t};
    };

    EntryView::Layout layout;
    layout.top = {{.caption = QStringLiteral("Chemical Name"),
                   .text = shownName,
                   .objectName = QStringLiteral("lblChemName"),
                   .isName = true}};
    std::vector<Frame> chemical = {
        {{},
         QStringLiteral("fraChemical"),
         {{{QStringLiteral("Type"), m_entry.Type, QStringLiteral("lblChemType")},
           {QStringLiteral("Molar Mass"), m_entry.MolarMass, QStringLiteral("lblMolarMass"),
            QStringLiteral("g/mol")},
           {QStringLiteral("Data Temperature (") + degrees + QStringLiteral("C)"),
            m_entry.DataTemperature, indexed("lblChemTemperature", 1)}}}},
        {QStringLiteral("Partitioning Data for Type 1"),
         QStringLiteral("fraPartCoeff1"),
         {{{QStringLiteral("Water Solubility (g/m") + cubed + QStringLiteral(")"), part(0),
            QStringLiteral("Label12")},
           {QStringLiteral("Vapour Pressure (Pa)"), part(1), QStringLiteral("Label14")},
           {QStringLiteral("Log Kow"), part(2), QStringLiteral("Label16")}}},
         type == ChemicalType::Properties},
        coefficients(ChemicalType::RelativeToWater, "Air-Water", "Label25", "Solids-Water",
                     "Label27"),
        coefficients(ChemicalType::RelativeToAir, "Water-Air", "Label41", "Solids-Air", "Label43")};
    Lines readyTest = halfLifeLines("Half-life estimates based on Ready Test, h", "lblReadyHL",
                                    m_entry.ReadyTestEstimates);
    readyTest.insert(readyTest.begin(),
                     {QStringLiteral("'Ready Test' Result"), m_entry.ReadyTestValue,
                      QStringLiteral("lblReady"), QStringLiteral("%")});
    std::vector<Frame> biodegradation = {
        {QStringLiteral("Biodegradation"),
         QStringLiteral("fraHalfLives"),
         {halfLifeLines("Half-lives (h) at MLSS of 2000 mg/L", "lblHL", m_entry.HalfLives)},
         !m_entry.ReadyTestMode},
        {QStringLiteral("Biodegradation"),
         QStringLiteral("fraReadyTest"),
         {readyTest},
         m_entry.ReadyTestMode}};
    // The descriptive texts that are given, one line each, long ones elided (whole in their
    // tooltip).
    Lines texts;
    for (std::size_t i = 0; i < InputFields::ChemicalTextFields.size(); ++i) {
        const auto& f = InputFields::ChemicalTextFields[i];
        const QString text = i < m_entry.Descriptive.size() ? m_entry.Descriptive[i] : QString();
        if (text.isEmpty())
            continue;
        const QString caption = f.sourceOf >= 0
                                    ? QStringLiteral("Source, ") + QLatin1String(f.label)
                                    : QString::fromLatin1(f.label);
        texts.push_back({.caption = caption,
                         .text = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                         .objectName = QStringLiteral("lbl") + QLatin1String(f.column),
                         .isName = true});
    }
    if (!texts.empty())
        biodegradation.push_back(
            {QStringLiteral("Identity and Sources"), QStringLiteral("fraSources"), {texts}});
    // The optional inputs that are given and that the type and dissociation use.
    Lines optional;
    const InputFields::ChemicalChoice choice = optionalChoice();
    for (std::size_t i = 0; i < InputFields::ChemicalOptionalFields.size(); ++i) {
        const auto& f = InputFields::ChemicalOptionalFields[i];
        const QString text = optionalText(i);
        if (text.isEmpty() || !InputFields::AppliesTo(f, choice))
            continue;
        static constexpr const char* Kinds[] = {"neutral", "acid", "base"};
        const bool kind = f.chemicalWhole != nullptr;
        const int kindIndex = std::clamp(text.toInt(), 0, 2);
        QString unit = QString::fromUtf8(f.unit).trimmed();
        unit.replace(u'\u00B0', degrees.front());
        optional.push_back({Ui::qs(InputFields::LabelOf(f)),
                            kind ? QLatin1String(Kinds[kindIndex]) : text,
                            QStringLiteral("lbl") + QLatin1String(f.column), unit});
    }
    if (!optional.empty())
        biodegradation.insert(biodegradation.begin() + 2,
                              {QStringLiteral("Ionisation and Temperature"),
                               QStringLiteral("fraOptional"),
                               {optional}});
    layout.stack = {chemical, biodegradation};
    return EntryView::make(layout, parent);
}

QString ChemTableEntry::optionalText(std::size_t index) const
{
    return index < m_entry.Optional.size() ? m_entry.Optional[index] : QString();
}

InputFields::ChemicalChoice ChemTableEntry::optionalChoice() const
{
    ChemicalRecord shown;
    shown.Type = m_entry.Type.toInt();
    shown.Dissociation = optionalText(InputFields::ChemDissociation).toInt();
    return InputFields::ChoiceOf(shown);
}

ChemicalRecord& ChemTableEntry::working() const
{
    return m_record ? *m_record : m_context.state.General.WorkingChemical;
}

void ChemTableEntry::takeShown(const QString& shownName)
{
    ChemicalRecord& chem = working();
    const auto read = [](const QString& text) { return NumberText::ReadEntry(text); };
    const auto part = [&](std::size_t k) {
        return k < m_entry.PartCoeffs.size() ? read(m_entry.PartCoeffs[k]) : read(QString());
    };
    chem.Name = Ui::ss(shownName);
    chem.Type = m_entry.Type.toInt();
    chem.MolarMass = read(m_entry.MolarMass);
    chem.DataTemperature_C = read(m_entry.DataTemperature);
    // The shown partitioning data are those of the type, in column order.
    if (const std::optional<ChemicalType> type = ChemicalTypeOf(chem.Type)) {
        const std::vector<InputFields::ChemicalColumn> columns = InputFields::TypeColumns(*type);
        for (std::size_t k = 0; k < columns.size(); ++k)
            InputFields::ValueIn(chem, InputFields::ChemicalFields[columns[k]]) = part(k);
    }
    for (std::size_t i = 0; i < InputFields::ChemicalTextFields.size(); ++i)
        chem.*InputFields::ChemicalTextFields[i].chemical =
            i < m_entry.Descriptive.size() ? Ui::ss(m_entry.Descriptive[i]) : std::string();
    // The optional inputs shown: those the type and dissociation use.
    const InputFields::ChemicalChoice choice = optionalChoice();
    for (std::size_t i = 0; i < InputFields::ChemicalOptionalFields.size(); ++i) {
        const auto& f = InputFields::ChemicalOptionalFields[i];
        const QString text = InputFields::AppliesTo(f, choice) ? optionalText(i) : QString();
        if (f.chemicalWhole)
            chem.*f.chemicalWhole = text.toInt();
        else
            InputFields::OptionalIn(chem, f) =
                text.isEmpty() ? OptionalSingle() : OptionalSingle(read(text));
    }
    if (m_entry.ReadyTestMode) {
        chem.UseReadyTest = VbTrue;
        chem.ReadyTestValue = read(m_entry.ReadyTestValue);
    } else {
        chem.UseReadyTest = VbFalse;
        for (std::size_t i = 0; i < 5; ++i)
            chem.HalfLife_h[i] = read(m_entry.HalfLives[i]);
    }
}

QResult<> ChemTableEntry::addRow()
{
    return modDBChemOps::AddChemical(m_db, working());
}

QResult<> ChemTableEntry::changeRow()
{
    return modDBChemOps::SaveChemicalChanges(m_db, working());
}

QResult<> ChemTableEntry::deleteRow(const QString& name, DbOutcome&)
{
    return modDBChemOps::DeleteChemical(m_db, name);
}

bool ChemTableEntry::returnToStored(DbOutcome& outcome, QWidget* parent)
{
    ChemicalRecord& chem = working();
    MessageService& messages = m_context.messages;
    const MessageCatalogue& cat = messages.catalogue();
    if (messages.show(cat.TitleNotInDatabase, cat.MsgContinueDelete, cat.StyleQuestion, parent) !=
        AnswerOK)
        return true;
    const std::optional<QString> stored = storedName(m_entry.Name, parent);
    if (!stored)
        return false;
    chem.Name = Ui::ss(stored->isEmpty() ? m_entry.Name : *stored);
    outcome.refreshList = true;
    const auto loaded = modDBChemOps::LoadChemical(m_db, Ui::qs(chem.Name));
    if (!messages.reportFailure(loaded, parent))
        return false;
    if (!loaded.value().Name.empty())
        chem = loaded.value();
    return true;
}
