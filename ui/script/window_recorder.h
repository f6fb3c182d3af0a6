// What a script reports of the window besides its fields: the beeps and the latest help request
// since the previous `show`, seen as the window model raises them.
#pragma once

#include <optional>
#include <utility>

#include "ui/window_model.h"

namespace abaquin {

class WindowRecorder : public WindowObserver {
  public:
    explicit WindowRecorder(WindowModel& model) : model_(model) { model_.addObserver(*this); }
    ~WindowRecorder() override { model_.removeObserver(*this); }
    WindowRecorder(const WindowRecorder&) = delete;
    WindowRecorder& operator=(const WindowRecorder&) = delete;

    void beeped() override { ++beeps_; }
    void helpRequested(const HelpRequest& request) override { help_ = request; }

    // The beeps since the previous call.
    int takeBeeps() { return std::exchange(beeps_, 0); }
    // The latest help request since the previous call.
    std::optional<HelpRequest> takeHelpRequest() { return std::exchange(help_, std::nullopt); }

  private:
    WindowModel& model_;
    int beeps_ = 0;
    std::optional<HelpRequest> help_;
};

}  // namespace abaquin
