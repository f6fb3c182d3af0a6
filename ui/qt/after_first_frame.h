// Runs a task once, just after a window's first frame: what that frame does not show is made
// then, so the window appears sooner. The frame reaches the screen when the paint that draws it
// is over, so the task waits for a zero timer after the first paint event.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace abaquin {

class AfterFirstFrame : public QObject {
  public:
    // Lives as a child of `window` until the task has run.
    AfterFirstFrame(QWidget* window, std::function<void()> task);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> task_;
};

}  // namespace abaquin
