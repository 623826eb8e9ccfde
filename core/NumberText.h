// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every conversion between numbers and text, independent of the user's locale (a point is the
// decimal separator, in and out).

#include "model/EntryRule.h"
#include <QByteArray>

#include <QString>
#include <QStringList>
#include <QStringView>

namespace NumberText {

// Entry form: the shortest text that reads back to the same single ("0.01", "1E+11" style for
// very large or small values). Fills entry fields and is compared with their text.
QString EntryForm(float value);

// Display form: the banded format of every computed number in views, diagrams and the report
// ("-100", "-99.90", "0", "1.00E-03", "0.0100", "0.100", "1.00", "10.0", "100", "1.00E+05").
QString FormatForDisplay(double value);

// Print form of the simulation file: a leading blank or minus, up to 7 significant digits, no
// zero before the point, one trailing blank (" 1000 ", "-2.5 ", " .5 ", " 1.234568E+07 ").
QString PrintForm(float value);

// Outcome of the number grammar and range steps of the entry check, in the order they run.
enum class EntryCheck {
    Passed,
    Empty,      // nothing typed
    NotANumber, // not: blanks, sign, digits with at most one point, optional exponent, blanks
    Overflow,   // reading as a double overflows
    OutOfRange, // non-zero magnitude above 1e38 or below 1e-38
    Negative,   // below zero with NoNegative
    Zero,       // zero with NoZero
    NotFraction // outside 0..1 with FractionOnly
};

// Runs the checks on a field's text; on Passed, *value (when given) receives the number.
// The rule's sign switches apply (InputFields::SwitchesOf): no negative number, no zero, a
// fraction only.
EntryCheck CheckEntryText(QStringView text, InputFields::EntryRule rule, double* value = nullptr);
// The same with the switches given one by one.
EntryCheck CheckEntryText(QStringView text, InputFields::EntrySwitches switches,
                          double* value = nullptr);

// Reads an entry field's text as a single; text that does not pass the grammar reads as 0.
float ReadEntry(QStringView text);

// Windows-1252 bytes of a text; characters the code page cannot hold become '?'.
QByteArray ToWindows1252(QStringView text);
// The characters of text that Windows-1252 cannot hold (written as '?' by ToWindows1252), each
// once, in the order they first occur; empty when the code page holds the whole text.
QStringList OutsideWindows1252(QStringView text);

} // namespace NumberText
