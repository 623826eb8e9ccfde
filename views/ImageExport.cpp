// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ImageExport.h"

#include "core/modFileWriter.h"
#include "shell/AppContext.h"
#include "shell/CheckedSave.h"
#include "shell/FileChoice.h"
#include "shell/MessageService.h"
#include "shell/UiBuilders.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>

namespace ImageExport {

namespace {

bool isSvg(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

} // namespace

QImage toImage(const Painting& paint, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, size);
    return image;
}

QByteArray toPng(const Painting& paint, const QSize& size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!toImage(paint, size).save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray toSvg(const Painting& paint, const QSize& size, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    svg.setResolution(96); // one pixel of the picture is one pixel of a usual screen
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        paint(painter, size);
    }
    return bytes;
}

Painting titled(const QString& title, const Painting& paint)
{
    return [title, paint](QPainter& painter, const QSize& size) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::clamp(size.width() / 50, 10, 48));
        const int band = std::min(size.height() / 2, QFontMetrics(font).height() * 2);
        painter.save();
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRect line(0, 0, size.width(), band);
        const int margin = QFontMetrics(font).averageCharWidth();
        painter.drawText(
            line.adjusted(margin, 0, -margin, 0), Qt::AlignCenter,
            QFontMetrics(font).elidedText(title, Qt::ElideMiddle, size.width() - 2 * margin));
        painter.restore();
        painter.save();
        painter.translate(0, band);
        paint(painter, QSize(size.width(), std::max(1, size.height() - band)));
        painter.restore();
    };
}

QResult<> save(const QString& path, const Painting& paint, const QSize& size, const QString& title)
{
    const QByteArray bytes = isSvg(path) ? toSvg(paint, size, title) : toPng(paint, size);
    if (bytes.isEmpty())
        return QFailure{QStringLiteral("The picture could not be drawn.")};
    const auto write = [&bytes](const QString& to) -> QResult<> {
        const QResult<> written = modFileWriter::WriteFile(to, bytes);
        if (!written)
            return QFailure{QStringLiteral("%1 could not be written: %2")
                                .arg(QDir::toNativeSeparators(to), written.message())};
        return {};
    };
    return CheckedSave::Save(nullptr, {{path, QStringLiteral("picture"), write}}, {}, {});
}

void copy(const Painting& paint, const QSize& size)
{
    QGuiApplication::clipboard()->setImage(toImage(paint, size));
}

void addImageActions(QWidget* window, const QList<QWidget*>& areas, AppContext& context,
                     Source source)
{
    auto* copyAction = new QAction(QStringLiteral("Copy Image"), window);
    copyAction->setObjectName(QStringLiteral("actCopyImage"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutVisibleInContextMenu(true);
    auto* saveAction = new QAction(QStringLiteral("Save Image As..."), window);
    saveAction->setObjectName(QStringLiteral("actSaveImage"));
    saveAction->setShortcut(QKeySequence::Save);
    saveAction->setShortcutVisibleInContextMenu(true);
    window->addAction(copyAction);
    window->addAction(saveAction);
    for (QWidget* area : areas) {
        area->addAction(copyAction);
        area->addAction(saveAction);
        area->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    // The title line names the simulation's chemical and plant, then the picture.
    const auto heading = [&context, source] {
        if (source.heading)
            return source.heading();
        return Ui::qs(context.state.Chemical.Name) + QStringLiteral(" in ") +
               Ui::qs(context.state.Plant.Name) + QStringLiteral(": ") + source.title();
    };
    QObject::connect(copyAction, &QAction::triggered, window, [source, heading] {
        copy(titled(heading(), source.painting()), source.screenSize() * 2);
    });
    QObject::connect(saveAction, &QAction::triggered, window, [window, &context, source, heading] {
        QString filter = QStringLiteral("PNG image (*.png)");
        const QString proposed = QDir(FileChoice::startFolder(context))
                                     .filePath(FileChoice::proposedName(
                                         source.fileName().toStdString(), QStringLiteral("png")));
        QString path = QFileDialog::getSaveFileName(
            window, QStringLiteral("Save Image As"), proposed,
            QStringLiteral("PNG image (*.png);;SVG image (*.svg)"), &filter);
        if (path.isEmpty())
            return;
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
            path += filter.contains(QLatin1String("svg")) ? QStringLiteral(".svg")
                                                          : QStringLiteral(".png");
        FileChoice::rememberFolder(context, path);
        const QSize screen = source.screenSize();
        QInputDialog ask(window);
        ask.setWindowTitle(QStringLiteral("Save Image As"));
        ask.setLabelText(QStringLiteral("Width of the picture in pixels:"));
        ask.setInputMode(QInputDialog::IntInput);
        ask.setIntRange(100, 20000);
        ask.setIntStep(100);
        ask.setIntValue(screen.width() * 2);
        // The dialog's layout sets its size from its contents: the text is made wide enough
        // for the title bar to show the whole title.
        if (auto* text = ask.findChild<QLabel*>())
            text->setMinimumWidth(MessageService::titleBarWidth(ask.windowTitle()) -
                                  2 * ask.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        if (ask.exec() != QDialog::Accepted)
            return;
        const int width = ask.intValue();
        const QSize size(width, std::max(1, screen.height() * width / std::max(1, screen.width())));
        const QResult<> saved = save(path, titled(heading(), source.painting()), size, heading());
        if (!saved) {
            context.messages.show(QStringLiteral("Save Image As"), saved.message(),
                                  StyleCodeWarning, window);
            return;
        }
        FileChoice::announce(
            window, QStringLiteral("Picture written to %1").arg(QDir::toNativeSeparators(path)));
    });
}

QHBoxLayout* imageButtons(QWidget* window, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const struct {
        const char* name;
        QString caption;
        const char* action;
    } pictureActions[] = {{"cmdCopyImage", QStringLiteral("Cop&y Image"), "actCopyImage"},
                          {"cmdSaveImage", QStringLiteral("Save Ima&ge As\u2026"), "actSaveImage"}};
    for (const auto& p : pictureActions) {
        QPushButton* b = Ui::makeButton(QString::fromLatin1(p.name), p.caption, parent);
        row->addWidget(b);
        for (QAction* action : window->actions()) {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            if (action->objectName() == QLatin1String(p.action))
                QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
        }
    }
    return row;
}

} // namespace ImageExport
