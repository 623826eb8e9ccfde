// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size of the desktop as text, by which the main window picks its arrangement.

#include <QString>

namespace Screen {

// Width, "x" and height in pixels with no blanks, for instance "1024x768"; "0x0" when there is
// no screen.
QString ScreenResolutionText();

} // namespace Screen
