// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// After the program was upgraded, its shipped database may hold chemicals and plants that the
// user's own copy lacks: they are offered once per program version (the settings remember the
// offer), added only when the user agrees, and no stored row is ever replaced.

#include "core/AppFolders.h"

#include <QString>

class MessageService;
class ModelDatabase;

namespace ShippedRows {

// Offers the rows of choice's shipped database (its templatePath) that the open database, the
// user's own copy, lacks; version is the program's, kept in settingsFile once offered. Nothing
// is asked for a database given on the command line or beside the program, one open for reading
// only, or when the offer of this version was made before.
void Offer(MessageService& messages, ModelDatabase& database,
           const AppFolders::DatabaseChoice& choice, const QString& settingsFile,
           const QString& version);

} // namespace ShippedRows
