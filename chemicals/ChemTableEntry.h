// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chemical dialog's entry with the "Chemicals" table, as the shared database windows show
// and store it: the entry as text, its read-only view, and adding, changing and deleting rows.

#include "model/InputFields.h"
#include "model/SimulationRecords.h"
#include "shell/DbConfirmWindow.h"
#include "shell/DbMessageWindow.h"
#include "shell/DbTableEntry.h"

#include <QString>

#include <array>
#include <vector>

class ModelDatabase;

// The entry as the dialog shows it, as text. The confirmation shows exactly these texts and stores
// what it shows.
struct ChemEntryTexts {
    QString Name;
    QString Type; // "1", "2", "3", or empty when no type is chosen
    QString MolarMass;
    QString DataTemperature;
    std::vector<QString> PartCoeffs; // the fields of the current type, in field order
    bool ReadyTestMode = false;
    QString ReadyTestValue;
    std::array<QString, 5> ReadyTestEstimates; // h, shown under the Ready Test result
    std::array<QString, 5> HalfLives;          // h
    // The descriptive texts in the order of InputFields::ChemicalTextFields.
    std::vector<QString> Descriptive;
    // The optional inputs in the order of InputFields::ChemicalOptionalFields, "" when empty (the
    // dissociation as its number, "" for neutral).
    std::vector<QString> Optional;
};

// The entry texts of a chemical record, as the chemical dialog would show the record: for a
// chemical that is not typed in the dialog (one fitted to measurements) going to the same
// confirmations.
ChemEntryTexts EntryTextsOf(const ChemicalRecord& chemical);

class ChemTableEntry : public DbTableEntry {
public:
    // Works on record, or on GeneralValues::WorkingChemical (the chemical dialog's) when none
    // is given.
    ChemTableEntry(AppContext& context, ModelDatabase& db, ChemEntryTexts entry,
                   ChemicalRecord* record = nullptr);

    std::optional<QString> storedName(const QString& name, QWidget* parent) const override;
    QWidget* makeView(const QString& shownName, QWidget* parent) const override;

private:
    ChemicalRecord& working() const;
    // The shown text of an optional input, and the choice that says which of them apply.
    QString optionalText(std::size_t index) const;
    InputFields::ChemicalChoice optionalChoice() const;
    void takeShown(const QString& shownName) override;
    QResult<> addRow() override;
    QResult<> changeRow() override;
    QResult<> deleteRow(const QString& name, DbOutcome& outcome) override;
    bool returnToStored(DbOutcome& outcome, QWidget* parent) override;

    ModelDatabase& m_db;
    const ChemEntryTexts m_entry;
    ChemicalRecord* const m_record;
};

// The chemical table's database windows.
using frmDBMessChem = DbMessageWindow;
using frmConfirmChem = DbConfirmWindow;
