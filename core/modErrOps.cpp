// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modErrOps.h"

#include <QStringList>

namespace modErrOps {

namespace {

// A message of several lines, joined with CR LF.
QString lines(const QStringList& parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

} // namespace

void LoadMessageCatalogue(MessageCatalogue& c)
{
    c.StyleWarning = QStringLiteral("48");
    c.StyleInformation = QStringLiteral("64");
    c.StyleQuestion = QStringLiteral("33");

    c.TitleIncompleteField = QStringLiteral("Incomplete Field");
    c.TitleInvalidEntry = QStringLiteral("Invalid Entry");
    c.TitleNegativeValue = QStringLiteral("Negative Value Detected");
    c.TitleZeroNotPermitted = QStringLiteral("Zero Not Permitted");
    c.TitleNonFraction = QStringLiteral("Non-Fraction Value.");
    c.TitleNoSelection = QStringLiteral("No Selection");
    c.TitleInvalidNumberOfTanks = QStringLiteral("Invalid Number Of Tanks.");
    c.TitleNonNumeric = QStringLiteral("Non-Numeric Value.");
    c.TitleOutsideBounds = QStringLiteral("Outside Reasonable Bounds");
    c.TitleNotInDatabase = QStringLiteral("Not in Database");
    c.TitleAlreadyInDatabase = QStringLiteral("Already in Database");
    c.TitleSelectPrintOption = QStringLiteral("Select Print option");
    c.TitleNewSimulation = QStringLiteral("New Simulation");
    c.TitleLoadStored = QStringLiteral("Load Stored Values");
    c.TitleUnsavedTexts = QStringLiteral("Unsaved Sources");

    c.MsgNotCompleted = QStringLiteral("The highlighted field has not been completed.");
    c.MsgInvalidName =
        lines({"The highlighted field contains an invalid name.", "Please enter a valid name."});
    c.MsgNegative = lines({"The highlighted field must not be given a negative value.",
                           "Please enter a positive value."});
    c.MsgZero = QStringLiteral("The highlighted field may not have a zero value.");
    c.MsgNotFraction = lines({"The highlighted field contains a value that is not between 0 and 1.",
                              "Please enter a fraction."});
    c.MsgNoSelection = QStringLiteral("No selection has been made.");
    c.MsgNumberOfTanks = lines({"Number of tanks must have a value of 1, 2, or 3.",
                                "Please make a selection from the dropdown box."});
    c.MsgNonNumeric =
        lines({"The highlighted field contains non-numeric character.", "Please enter a number."});
    c.MsgDecimalPoint = QStringLiteral("Use a point as the decimal sign: 0.01, not 0,01.");
    c.TitleNameTooLong = QStringLiteral("Name Too Long");
    c.MsgNameCut = QStringLiteral("A name may have at most 255 characters.\r\n"
                                  "The name was cut to its first 255 characters.");
    c.MsgCloseUnsavedTexts = lines(
        {"The identity, notes or sources typed have not been saved.", "Close and drop them?"});
    c.MsgCloseUnsavedPlantTexts =
        lines({"The location, source or notes typed have not been saved.", "Close and drop them?"});
    c.MsgLoadStored =
        QStringLiteral("Load the stored values of %1? The values shown will be replaced.");
    c.MsgExponentTooLarge =
        lines({"The absolute value of the exponent", "  of the entered value is too large.",
               " Please enter a reasonable value."});
    c.MsgOver100 = lines({"The highlighted field contains a value over 100%.",
                          "Please input a value between 0% and 100%."});
    c.MsgLogKowBounds = lines({"The value entered for the Log Kow is", "outside reasonable bounds.",
                               "Please input a value between -3 and +12."});
    c.MsgNameInUse = QStringLiteral("This name is already in use.  Please enter a different name.");
    c.MsgContinueSimulation = lines({"The entry displayed has not been saved to the database.",
                                     "Continue Simulation without Saving."});
    c.MsgContinueDelete =
        lines({"The entry displayed is not in the database.", "Continue with Delete?"});
    c.MsgSelectionExists = QStringLiteral("This selection already exists in the database.");
    c.MsgPrintOption = QStringLiteral(
        "Please check the desired print option before continuing with printing procedure");
    c.MsgNewSimulation = QStringLiteral("'New Simulation' clears all entries. Restart Simulation?");
}

} // namespace modErrOps
