// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmSplash.h"

#include "core/modGeneral.h"
#include "shell/AboutTexts.h"
#include "shell/AppContext.h"
#include "shell/UiBuilders.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash(AppContext& context, std::function<void()> openMain, int displayMilliseconds,
                     QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_openMain(std::move(openMain))
{
    setObjectName(QStringLiteral("frmSplash"));
    setVersionTexts(context.state.General);
    setWindowIcon(Ui::picture(context.imagePath(QStringLiteral("Fendrav2.ico"))));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(10);
    AboutTexts::addHeading(context, frame, layout);
    layout->addStretch();

    setFixedSize(480, sizeHint().height());
    Ui::centreOnScreen(this);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(displayMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &frmSplash::timeUp);
    m_timer->start();
}

void frmSplash::setVersionTexts(GeneralValues& general)
{
    modGeneral::SetVersionTexts(general);
}

void frmSplash::timeUp()
{
    // The main window is shown before the splash screen closes, so the program never runs
    // without a window.
    hide();
    if (m_openMain)
        m_openMain();
    close();
    Q_EMIT finished();
}
