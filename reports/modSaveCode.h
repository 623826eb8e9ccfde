// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulation file: the whole current simulation (identification, chemical and plant
// parameters, every result) as comma-separated Windows-1252 text with CR LF line ends, for a
// spreadsheet to open.

#include "core/QResult.h"
#include "documents/modSimDocument.h"
#include "model/SimulationState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modSaveCode {

// The character set of the file: Windows-1252 unless the user asks for UTF-8, which is written
// with a byte-order mark so that spreadsheets read it as UTF-8.
enum class FileEncoding { Windows1252, Utf8 };

// The bytes of the file. shortDate is the date of the computation as the short date text to
// write on the "Date:" line. sources says how the chemical and the plant compare with their
// stored rows: a cell beside each name says when one differs or is not in the database.
QByteArray SimulationFileBytes(const SimulationState& state, const QString& shortDate,
                               FileEncoding encoding = FileEncoding::Windows1252,
                               const modSimDocument::Sources& sources = {});

// The characters of the simulation's texts (identifier, comments, names) that a Windows-1252
// file cannot hold, each once; empty when it holds them all. Write such a simulation as UTF-8,
// or its characters are lost.
QStringList OutsideWindows1252(const SimulationState& state);

// Writes the file at path with the computation's date in the system's short date format, through
// the checked file writer: a failure leaves the old file as it was and says why.
QResult<> SaveSimulation(const QString& path, const SimulationState& state,
                         FileEncoding encoding = FileEncoding::Windows1252,
                         const modSimDocument::Sources& sources = {});

// The computation's date (SimDate) in the system's short date format; empty when not set.
QString ShortDateText(const GeneralValues& general);

} // namespace modSaveCode
