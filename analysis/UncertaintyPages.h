// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the printed pages of an uncertainty run show: the run's result and what it was run on.
// Plain data, so that the command line fills it without the drawing code, which it loads only
// when it writes a PDF.

#include "analysis/AnalysisRecords.h"

#include <QString>

namespace modPrintUncertainty {

struct Report {
    const Analysis::UncertaintyResult* result = nullptr; // finished
    QString chemical;
    QString plant;
    float inflowConc_gm3 = 0;
    quint64 samples = 0;
    quint64 seed = 0;
    bool latinHypercube = false;
    QString versionText;      // the program's version line
    QString cubed = "\u00B3"; // the sign of cubed units
};

} // namespace modPrintUncertainty
