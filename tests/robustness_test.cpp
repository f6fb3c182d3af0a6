// Long random sessions through the headless window, as a user pressing anything in any order
// would drive it. Under the sanitizer build a crash, an out-of-range access or undefined
// behaviour anywhere in the engine fails here; the checks after each event catch a state that
// formatting and reading could not work with.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "fuzz/invariants.h"
#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

// Characters a user may type into the expression field: everything keyboard mode knows, some
// it refuses, and the sign key.
const std::string TypedAlphabet =
    std::string("0123456789ABCDEF+-/*x^%&|VWXITlLcst@paid()=.,ehm! ") +
    "\xAD\xB6\xA7\xE0\xE2\xE4\xB0";

// Characters typed into the base, decimals and rate selectors.
const std::string SelectorAlphabet = "0123456789b%-.x ";

class RandomSession {
  public:
    explicit RandomSession(unsigned seed) : random_(seed) {
        for (const Control& control : controls()) {
            const bool button =
                control.kind == ControlKind::Button || control.kind == ControlKind::PictureKey;
            if (button && !control.hidden && control.number != ExitButton) {
                buttons_.push_back(control.number);
            }
        }
    }

    void step() {
        HeadlessWindow& window = calculator_.window();
        switch (pick(7)) {
            case 0:
            case 1:
            case 2:
                expectTaken(window.click(buttons_[pick(buttons_.size())]));
                break;
            case 3: {
                const int selector = Selectors[pick(std::size(Selectors))];
                const auto& items = selectorItems(selector);
                expectTaken(window.select(selector, items[pick(items.size())]));
                break;
            }
            case 4:
                expectTaken(window.focus(ExpressionField));
                expectTaken(window.type(randomText(TypedAlphabet, 1 + pick(8))));
                break;
            case 5: {
                constexpr int typedSelectors[] = {BaseSelector, DecimalsSelector, RateSelector};
                expectTaken(window.focus(typedSelectors[pick(3)]));
                expectTaken(window.type(randomText(SelectorAlphabet, 1 + pick(4))));
                break;
            }
            case 6:
                expectTaken(window.pressKey(Key::Enter));
                if (window.question()) expectTaken(window.answer(false));
                break;
        }
    }

    // The settings, Tokens, key history and fields agree with each other (fuzz/invariants.h).
    void expectUsableState() { ASSERT_EQ(checkInvariants(calculator_), ""); }

  private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    std::string randomText(const std::string& alphabet, std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[pick(alphabet.size())];
        return text;
    }

    static void expectTaken(const EventError& error) { EXPECT_FALSE(error.has_value()) << *error; }

    std::mt19937 random_;
    std::vector<int> buttons_;
    HeadlessCalculator calculator_;
};

TEST(RobustnessTest, RandomSessionsKeepAUsableState) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        RandomSession session(seed);
        for (int event = 0; event < 100; ++event) {
            session.step();
            session.expectUsableState();
            if (testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace abaquin
