// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace Screen {

QString ScreenResolutionText()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(0, 0);
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace Screen
