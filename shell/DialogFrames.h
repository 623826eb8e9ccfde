// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of the program's dialogs under a window manager. A dialog asks for a title and a
// close button only, no minimise or maximise button (minimising a modal dialog would take the
// whole program off the screen with it). The database confirmations ask for no window controls
// at all: a plain border, with their own title strip inside. A window manager that offers
// minimising all the same (some draw the button whatever the window asks) finds the dialog, and
// the main window under it, shown again at once.

class QApplication;
class QDialog;

namespace DialogFrames {

// True for the database confirmations and database messages.
bool isConfirmation(const QDialog* dialog);

// Sets the window flags of a dialog that has no native window yet.
void applyTo(QDialog* dialog);

// Applies the frames to every dialog of the application as it is first shown.
void install(QApplication& app);

} // namespace DialogFrames
