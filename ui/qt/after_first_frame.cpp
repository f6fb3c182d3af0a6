/*
 * Watches the window's events for a paint, then queues the task and its own deletion on the event
 * loop.
 */
#include "ui/qt/after_first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace abaquin {

AfterFirstFrame::AfterFirstFrame(QWidget* window, std::function<void()> task)
    : QObject(window), task_(std::move(task)) {
    window->installEventFilter(this);
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // Removed at once, so a second paint cannot queue the task again.
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            task_();
            deleteLater();
        });
    }
    return false;
}

}  // namespace abaquin
