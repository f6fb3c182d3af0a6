// One calculator without a toolkit: a headless window, its model and its engine state, wired
// together and set up. It plays event scripts for abaquin-cli and the tests.
#pragma once

#include "core/engine_state.h"
#include "ui/headless_window.h"
#include "ui/script/script_player.h"
#include "ui/script/window_recorder.h"

namespace abaquin {

class HeadlessCalculator : public ScriptTarget {
  public:
    HeadlessCalculator();
    HeadlessCalculator(const HeadlessCalculator&) = delete;
    HeadlessCalculator& operator=(const HeadlessCalculator&) = delete;

    HeadlessWindow& window() { return window_; }
    EngineState& state() { return state_; }
    // The beeps since the previous call (or `show`).
    int takeBeeps() { return recorder_.takeBeeps(); }

    // ScriptTarget.
    EventError click(int control) override { return window_.click(control); }
    EventError focus(int control) override { return window_.focus(control); }
    EventError type(std::string_view text) override { return window_.type(text); }
    EventError pressKey(Key key) override { return window_.pressKey(key); }
    EventError select(int selector, std::string_view item) override {
        return window_.select(selector, item);
    }
    EventError rightClick(int control) override { return window_.rightClick(control); }
    EventError answer(bool yes) override { return window_.answer(yes); }
    WindowView show() override;
    const EngineState& state() const override { return state_; }

  private:
    HeadlessWindow window_;  // before state_, which keeps a reference to its model
    WindowRecorder recorder_;
    EngineState state_;
};

}  // namespace abaquin
