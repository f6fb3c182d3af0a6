#include "ui/user_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace abaquin {
namespace {

// The keystrokes typeKeystrokes hands on, until `refuseAt` is reached.
struct Typed {
    std::vector<std::string> keystrokes;
    EventError result;
};

Typed typeAll(std::string_view text, std::size_t refuseAt = SIZE_MAX) {
    Typed typed;
    typed.result = typeKeystrokes(text, [&](std::string_view keystroke) -> EventError {
        if (typed.keystrokes.size() == refuseAt) return "refused";
        typed.keystrokes.emplace_back(keystroke);
        return std::nullopt;
    });
    return typed;
}

TEST(TypeKeystrokes, OneKeystrokePerCharacterAKeptFormBeingOne) {
    // 'é' in Windows-1252, backspace, then 日 in its kept form (the mark and its UTF-8 bytes).
    const Typed typed = typeAll("1\xE9\b\x81\xE6\x97\xA5+");
    EXPECT_EQ(typed.result, std::nullopt);
    EXPECT_EQ(typed.keystrokes,
              (std::vector<std::string>{"1", "\xE9", "\b", "\x81\xE6\x97\xA5", "+"}));
}

TEST(TypeKeystrokes, StopsAtTheFirstRefusal) {
    // A character no keyboard types refuses the whole text before its first keystroke.
    const Typed untypable = typeAll("12\x01");
    EXPECT_EQ(untypable.keystrokes, std::vector<std::string>{});
    EXPECT_NE(untypable.result, std::nullopt);
    // A keystroke refused where it goes ends the typing there, with its reason.
    const Typed stopped = typeAll("123", 2);
    EXPECT_EQ(stopped.keystrokes, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(stopped.result, "refused");
}

}  // namespace
}  // namespace abaquin
