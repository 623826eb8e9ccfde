// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of the diagram and chart windows for other programs: copied to the clipboard or saved
// as PNG or SVG. Each picture is drawn afresh by the window's own painting code at the size
// asked for, so it is as sharp as that size allows (SVG stays vector graphics).

#include "core/QResult.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

struct AppContext;
class QHBoxLayout;
class QImage;
class QPainter;
class QWidget;

namespace ImageExport {

// Draws the picture onto painter so that it fills a size (in the painter's coordinates).
using Painting = std::function<void(QPainter& painter, const QSize& size)>;

// The picture on white at size pixels.
QImage toImage(const Painting& paint, const QSize& size);
// The picture as the bytes of a PNG or an SVG file of size pixels.
QByteArray toPng(const Painting& paint, const QSize& size);
QByteArray toSvg(const Painting& paint, const QSize& size, const QString& title);

// Writes the picture to path: SVG when the name ends in ".svg" (any letter case), else PNG; or
// fails with the reason it was not written. A failed write leaves an existing file as it was.
QResult<> save(const QString& path, const Painting& paint, const QSize& size, const QString& title);

// Puts the picture on the clipboard.
void copy(const Painting& paint, const QSize& size);

// The picture under a title line, as a printed page heads it: the line takes a band at the top
// of size (its height grows with the picture's width) and the picture the rest. A title too long
// for the width is shortened in the middle.
Painting titled(const QString& title, const Painting& paint);

// What a window offers for its picture: the painting of what it shows now, its size on the
// screen, the picture's title (which picture, which tank) and the file name proposed without
// extension. Copied and saved pictures carry the title line "<chemical> in <plant>: <title>".
struct Source {
    std::function<Painting()> painting;
    std::function<QSize()> screenSize;
    std::function<QString()> title;
    std::function<QString()> fileName;
    // The title line, for a picture of more than the current simulation; when not given,
    // "<chemical> in <plant>: <title>".
    std::function<QString()> heading;
};

// Gives window the actions "Copy Image" (Ctrl+C) and "Save Image As..." (Ctrl+S), and each of
// areas a context menu with both. Copy draws at twice the size on the screen; Save asks for the
// file (in the folder the save dialogs share) and the width in pixels, and says where the file
// went.
void addImageActions(QWidget* window, const QList<QWidget*>& areas, AppContext& context,
                     Source source);

// The same two actions of `window` as buttons ("Copy Image", "Save Image As…"), where they are
// seen: a row for under the picture, the buttons at its right, made as children of `parent`.
QHBoxLayout* imageButtons(QWidget* window, QWidget* parent);

} // namespace ImageExport
