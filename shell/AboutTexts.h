// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heading that the splash screen and the About box share: the icon, the short name in large
// bold letters, the full title in two lines, the copyright line and the version.

class QVBoxLayout;
class QWidget;
struct AppContext;

namespace AboutTexts {

// Adds the heading's labels to layout, as children of parent.
void addHeading(AppContext& context, QWidget* parent, QVBoxLayout* layout);

} // namespace AboutTexts
