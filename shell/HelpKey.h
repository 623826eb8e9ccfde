// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// F1 opens the help of the window that has the focus: it presses that window's Help button, so
// the topic is the one the button opens.

class QApplication;
class QPushButton;
class QWidget;

namespace HelpKey {

// The enabled, visible button captioned "Help" (access key aside) of window; null when none.
QPushButton* helpButtonOf(QWidget* window);

// Lets F1 press the Help button of the active window of the application.
void install(QApplication& app);

} // namespace HelpKey
