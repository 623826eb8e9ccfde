// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The handlers of fendra-cli's commands, one file each; the command table gives each its row.

namespace CliCommands {

struct Call;

int list(const Call& call);        // CommandList.cpp
int exportTable(const Call& call); // CommandExport.cpp
int importTable(const Call& call); // CommandImport.cpp
int run(const Call& call);         // CommandRun.cpp
int batch(const Call& call);       // CommandBatch.cpp
int uncertainty(const Call& call); // CommandUncertainty.cpp
int compare(const Call& call);     // CommandCompare.cpp
int fit(const Call& call);         // CommandMeasurements.cpp
int validate(const Call& call);    // CommandMeasurements.cpp

} // namespace CliCommands
