// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the diagram and chart windows saved as PNG and SVG, read back.
#include "tests/support/ui_results_simulation.h"
#include "views/ImageExport.h"
#include "views/frmChart.h"
#include "views/frmDiagram.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ViewTest;

namespace {

int pixelsOf(const QImage& image, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += wanted(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool dark(QColor c)
{
    return c.lightness() < 100;
}

QImage drawnFromSvg(const QString& path, const QSize& size)
{
    QSvgRenderer svg(path);
    EXPECT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox().size(), size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

// Saves the window's picture as PNG and SVG at size and checks what is read back: the size, a
// picture drawn (not blank), and vector graphics without an embedded bitmap in the SVG file.
void saveAndReadBack(const ImageExport::Painting& paint, const QSize& size,
                     const std::function<bool(QColor)>& mark)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    const QString svg = dir.filePath(QStringLiteral("picture.SVG"));
    EXPECT_EQ(ImageExport::save(png, paint, size, QStringLiteral("Title")).message(), QString());
    EXPECT_EQ(ImageExport::save(svg, paint, size, QStringLiteral("Title")).message(), QString());

    const QImage fromPng(png);
    ASSERT_EQ(fromPng.size(), size);
    const int marked = pixelsOf(fromPng, mark);
    EXPECT_GT(marked, 200);

    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("<?xml"));
    EXPECT_FALSE(text.contains("<image"));
    EXPECT_TRUE(text.contains("<title>Title</title>"));
    const QImage fromSvg = drawnFromSvg(svg, size);
    // The same painting: about as many marked pixels in both (edges are smoothed differently).
    EXPECT_NEAR(pixelsOf(fromSvg, mark), marked, marked / 5);
}

} // namespace

TEST(SavedImages, TheDiagramIsDrawnAtTheSizeAskedForAsPngAndSvg)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    frmDiagram window(sim.context);
    for (int shown : {0, 2}) {
        SCOPED_TRACE(shown);
        window.optDiag_Click(shown);
        saveAndReadBack([&](QPainter& p, const QSize& s) { window.paintShown(p, s); },
                        QSize(1755, 1059), dark);
    }
    // A larger picture has more ink: it is drawn again, not scaled up from the screen.
    auto ink = [&](const QSize& size) {
        return pixelsOf(ImageExport::toImage(
                            [&](QPainter& p, const QSize& s) { window.paintShown(p, s); }, size),
                        dark);
    };
    EXPECT_GT(ink(QSize(1755, 1059)), ink(QSize(585, 353)) * 2);
}

TEST(SavedImages, TheChartIsLaidOutForTheSizeAskedForAsPngAndSvg)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    frmChart window(sim.context);
    // The bar colour of biodegradation, the first series.
    auto biodegradation = [](QColor c) { return c == QColor(76, 153, 76); };
    saveAndReadBack([&](QPainter& p, const QSize& s) { window.paintShown(p, s); }, QSize(1200, 760),
                    biodegradation);
}

TEST(SavedImages, AFailedWriteSaysWhyAndCopyPutsThePictureOnTheClipboard)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    frmDiagram window(sim.context);
    const ImageExport::Painting paint = [&](QPainter& p, const QSize& s) {
        window.paintShown(p, s);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/picture.png"));
    EXPECT_FALSE(ImageExport::save(path, paint, QSize(300, 200), QString()).message().isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    auto* copy = window.findChild<QAction*>(QStringLiteral("actCopyImage"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    const QSize size = window.findChild<QWidget*>(QStringLiteral("picDiagram(0)"))->size() * 2;
    EXPECT_EQ(copied.size(), size);
    EXPECT_GT(pixelsOf(copied, dark), 200);
    // The copy is headed by the simulation's chemical and plant and the picture shown.
    const QString heading = QString::fromStdString(sim.context.state.Chemical.Name + " in " +
                                                   sim.context.state.Plant.Name) +
                            QStringLiteral(": Chemical Mass Balance");
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              ImageExport::toImage(ImageExport::titled(heading, paint), size)
                  .convertToFormat(QImage::Format_RGB32));
}

TEST(SavedImages, TheTitleLineTakesABandAboveThePicture)
{
    const auto red = [](QColor c) { return c == QColor(Qt::red); };
    const ImageExport::Painting fill = [](QPainter& p, const QSize& s) {
        p.fillRect(QRect(QPoint(0, 0), s), Qt::red);
    };
    const QImage image = ImageExport::toImage(
        ImageExport::titled(QStringLiteral("Toluene in Original System: Chemical Removal - Tank 1"),
                            fill),
        QSize(600, 400));
    const QImage band = image.copy(0, 0, 600, 20);
    EXPECT_EQ(pixelsOf(band, red), 0);
    EXPECT_GT(pixelsOf(band, dark), 50);
    EXPECT_EQ(pixelsOf(image.copy(0, 40, 600, 360), red), 600 * 360);
}
