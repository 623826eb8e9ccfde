// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Display helpers shared by the windows, and (through modGeneralRecords.h) the record routines.

#include "model/modGeneralRecords.h"

#include <QString>

namespace modGeneral {

// The banded display form of a computed number (see NumberText::FormatForDisplay).
QString FormatForDisplay(double value);

// SimDate and SimTime: today and now, as a computation is stamped.
void StampDateAndTime(GeneralValues& general);
// The version texts of this release: VersionText, VersionDate, CopyrightText.
void SetVersionTexts(GeneralValues& general);
// What --version prints for the named program: its name and version with the release month, the
// copyright line and the licence.
QString VersionNotice(const QString& program);
// The sentence naming the licence and the absence of warranty, in two lines for the help texts.
QString LicenceSentence();
// The unit signs: degree, superscript three and two, micro and copyright.
void SetUnitSigns(GeneralValues& general);
// A unit sign as the records carry it, or the character itself where they carry none yet (for
// example in a computation that never passed through the main window).
QString UnitSign(const std::string& stored, char16_t sign);

// The captions of a chemical's fugacity and Z values (see UsesAquivalence).
// "Aquivalence" or "Fugacity".
QString FugacityCaption(const ChemicalRecord& chem);
// "mol/m³" for the aquivalence, "Pa" for the fugacity.
QString FugacityUnit(const ChemicalRecord& chem, const GeneralValues& general);
// "unitless" for relative Z values; otherUnit (the place's own spelling of mol/(Pa.m³)) else.
QString ZValueUnit(const ChemicalRecord& chem, const QString& otherUnit);

} // namespace modGeneral
