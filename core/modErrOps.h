// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message catalogue: titles, texts (lines joined by CR LF) and message-box styles that every
// dialog takes its messages from.

#include <QString>

struct MessageCatalogue {
    // Styles: the decimal text of the message-box style code.
    QString StyleWarning;     // "48": exclamation icon, OK
    QString StyleInformation; // "64": information icon, OK
    QString StyleQuestion;    // "33": question icon, OK and Cancel

    QString TitleIncompleteField, TitleInvalidEntry, TitleNegativeValue, TitleZeroNotPermitted,
        TitleNonFraction, TitleNoSelection, TitleInvalidNumberOfTanks, TitleNonNumeric,
        TitleOutsideBounds, TitleNotInDatabase, TitleAlreadyInDatabase, TitleSelectPrintOption,
        TitleNewSimulation, TitleNameTooLong, TitleLoadStored, TitleUnsavedTexts;

    QString MsgNotCompleted, MsgInvalidName, MsgNegative, MsgZero, MsgNotFraction, MsgNoSelection,
        MsgNumberOfTanks, MsgNonNumeric, MsgExponentTooLarge, MsgOver100, MsgLogKowBounds,
        MsgNameInUse, MsgContinueSimulation, MsgContinueDelete, MsgSelectionExists, MsgPrintOption,
        MsgNewSimulation;
    // Added to MsgNonNumeric when the refused text holds a comma.
    QString MsgDecimalPoint;
    // A name typed or pasted beyond the longest name a table keeps.
    QString MsgNameCut;
    // A stored entry picked from a name list over values the user changed; %1 is its name.
    QString MsgLoadStored;
    // Closing a properties dialog whose descriptive texts were changed and not saved.
    QString MsgCloseUnsavedTexts, MsgCloseUnsavedPlantTexts;
};

namespace modErrOps {

// Fills every style, title and text of the catalogue.
void LoadMessageCatalogue(MessageCatalogue& catalogue);

} // namespace modErrOps

// Title of the warning that carries a database failure's sentence; the catalogue has none.
inline constexpr const char* TitleDatabaseError = "Database Error";

// Message-box style codes and answers.
inline constexpr int StylePlain = 0; // OK button, no icon
inline constexpr int StyleCodeQuestion = 33;
inline constexpr int StyleCodeWarning = 48;
inline constexpr int StyleCodeInformation = 64;
// A question whether to keep unsaved changes: question icon, Save, Discard and Cancel.
inline constexpr int StyleCodeSaveChanges = 35;
inline constexpr int AnswerOK = 1;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerSave = 6;    // of StyleCodeSaveChanges
inline constexpr int AnswerDiscard = 7; // of StyleCodeSaveChanges
