// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs of a fixed design on a screen smaller than the design: a dialog larger than the
// screen's free area scrolls its rows of tabs with their own arrows when that makes it fit, is
// made smaller when its layout can shrink that far (a help text scrolls by itself), and otherwise
// shows its content in a scroll area, so that every field and button can still be reached (by the
// scroll bars, and by the keyboard, which scrolls the field that takes the focus into view).

#include <QRect>

class QApplication;
class QDialog;

namespace ScreenFit {

// Room kept free around a dialog for the window frame that the window manager adds.
inline constexpr int FrameWidth = 16;
inline constexpr int FrameHeight = 40;

// Limits the dialog to available when its design does not fit there, shrinking it or moving its
// content into a scroll area; returns whether it did. A dialog is fitted at most once.
bool fitDialog(QDialog* dialog, const QRect& available);

// Fits every dialog of the application to its screen as it is shown, and keeps the focused
// field of a fitted dialog scrolled into view.
void install(QApplication& app);

} // namespace ScreenFit
