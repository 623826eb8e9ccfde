// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plant dialog's entry with the "Systems" table, as the shared database windows show and
// store it: its read-only view with one page a tank, and adding, changing and deleting rows. The
// reference plant is neither changed nor deleted, whatever letter case names it.

#include "plants/TreatPropSupport.h"
#include "shell/DbConfirmWindow.h"
#include "shell/DbMessageWindow.h"
#include "shell/DbTableEntry.h"

#include <array>

class ModelDatabase;

class PlantTableEntry : public DbTableEntry {
public:
    // Works on GeneralValues::PlantTableCopy.
    PlantTableEntry(AppContext& context, ModelDatabase& db, PlantEntryTexts entry);

    std::optional<QString> storedName(const QString& name, QWidget* parent) const override;
    QWidget* makeView(const QString& shownName, QWidget* parent) const override;

private:
    // The tanks the entry names (the leading number of its text, at most TankSlots).
    int tankCount() const;
    // Each tank's type as OK gives it, from its lagoon and aeration choices.
    std::array<int, TankSlots> tankTypes() const;
    PlantRecord& tableCopy() const;
    void takeShown(const QString& shownName) override;
    bool allows(DbAction action, const QString& name, QWidget* parent) const override;
    QResult<> addRow() override;
    QResult<> changeRow() override;
    QResult<> deleteRow(const QString& name, DbOutcome& outcome) override;
    bool returnToStored(DbOutcome& outcome, QWidget* parent) override;
    void leaveSimulation(DbOutcome& outcome) override;

    ModelDatabase& m_db;
    const PlantEntryTexts m_entry;
};

// The plant table's database windows.
using frmDBMessSystem = DbMessageWindow;
using frmConfirmSystem = DbConfirmWindow;
