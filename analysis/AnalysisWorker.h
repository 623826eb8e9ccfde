// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long analysis work of a window (a batch, a Monte Carlo run) off the interface thread: the work
// gets a RunControl whose progress moves the window's bar and whose cancel flag the window sets;
// its result comes back to finish on the interface thread. The window joins the thread in its
// finish and, after setting the cancel flag, in its destructor; what is still queued for a
// window that is gone is dropped.

#include "analysis/AnalysisRecords.h"

#include <QMetaObject>
#include <QProgressBar>

#include <atomic>
#include <thread>
#include <utility>

namespace AnalysisWorker {

template <typename Work, typename Finish>
std::thread start(QObject* owner, QProgressBar* bar, const std::atomic<bool>& cancel, Work work,
                  Finish finish)
{
    return std::thread([owner, bar, &cancel, work = std::move(work),
                        finish = std::move(finish)]() mutable {
        Analysis::RunControl control;
        control.cancel = &cancel;
        control.progress = [owner, bar](std::size_t done, std::size_t) {
            QMetaObject::invokeMethod(
                owner, [bar, done] { bar->setValue(static_cast<int>(done)); },
                Qt::QueuedConnection);
        };
        auto result = work(control);
        QMetaObject::invokeMethod(
            owner,
            [finish = std::move(finish), r = std::move(result)]() mutable { finish(std::move(r)); },
            Qt::QueuedConnection);
    });
}

} // namespace AnalysisWorker
