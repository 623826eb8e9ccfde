// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only copy of a properties dialog's entry, as the database confirmations show it: every
// value exactly as the dialog shows it, in a sunken label beside its caption and unit; a box
// before the caption shows a choice. The view is built from a description (lines, frames of
// lines, tabbed pages of frames), so no window lays out its dialog's fields a second time.

#include <QString>
#include <Qt>

#include <vector>

class QWidget;

namespace EntryView {

inline constexpr int NoCheck = -1;

// One line: the box (when check is not NoCheck), the caption, the value and its unit. A line
// without a value name is a caption across the line, such as a heading or a note.
struct Line {
    QString caption;
    QString text = {};
    QString objectName = {}; // of the value label
    QString unit = {};       // shown only when not empty
    QString unitName = {};   // a unit label of this name is made even while it shows nothing
    int check = NoCheck;     // the value of the box: 1 ticked, 0 clear
    QString checkName = {};
    bool isName = false; // a name: wide, elided in the middle when longer, whole in its tooltip
};
using Lines = std::vector<Line>;

// A frame of lines in one or more columns side by side; a frame not shown is made hidden.
struct Frame {
    QString title;
    QString objectName = {};
    std::vector<Lines> columns = {};
    bool shown = true;
};

struct Layout {
    // The values' alignment, as the dialog's fields align them.
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    Lines top;                             // side by side across the top
    std::vector<std::vector<Frame>> stack; // columns of frames, side by side
    QString pagesName = {};                // the tab widget of the pages, when there are pages
    std::vector<Frame> pages = {};         // one page a frame, titled by the frame
};

// The view of layout as one widget on parent.
QWidget* make(const Layout& layout, QWidget* parent);

} // namespace EntryView
