/*
 * Turns script text into ScriptLine values without running anything. ScriptReader::next takes one
 * line from the stream and counts it, and parseScriptLine splits it at the first blank into a
 * command word and the rest. The outcome is a ScriptLine with a command, with an error message or
 * with neither. Typed text and items are converted to Windows-1252 here, so a character outside it
 * is refused before the line becomes a command.
 */
#include "ui/script/script_reader.h"

#include <charconv>

#include "core/codepage.h"

namespace abaquin {
namespace {

ScriptLine fail(std::string message) {
    return ScriptLine{std::nullopt, std::move(message)};
}

ScriptLine command(ScriptCommand parsed) {
    return ScriptLine{std::move(parsed), {}};
}

std::optional<int> readControl(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is refused by ptr != end. A
    // leading minus is accepted: "-5" gives -5, while "+5" and " 5" are refused.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<int> hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return std::nullopt;
}

// The characters of a `type` line. UTF-8 runs go through the converter; an escape gives its byte
// as it is, so keys without a character of their own (the sign key 0xAD) can be typed.
std::optional<std::string> readTypedText(std::string_view text, std::string& error) {
    std::string bytes;
    std::string_view::size_type runStart = 0;
    auto flushRun = [&](std::string_view::size_type runEnd) {
        // Typed as in the window: π is pi's code and − the sign key's.
        const auto converted = shownUtf8ToCp1252(text.substr(runStart, runEnd - runStart));
        if (!converted) {
            error = "the text holds a character that Windows-1252 cannot write";
            return false;
        }
        bytes += *converted;
        return true;
    };
    std::string_view::size_type i = 0;
    while (i < text.size()) {
        // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so a byte equal to a
        // backslash is never part of one and no run is cut inside a character.
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        if (!flushRun(i)) return std::nullopt;
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            i += 2;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexValue(text[i + 2]) &&
                   hexValue(text[i + 3])) {
            // For \xAD this is 10 * 16 + 13 = 173, the byte 0xAD, added without conversion.
            bytes += static_cast<char>(*hexValue(text[i + 2]) * 16 + *hexValue(text[i + 3]));
            i += 4;
        } else {
            error = "a backslash starts \\xHH or \\\\ only";
            return std::nullopt;
        }
        // In 2\xAD3 the runs are "2" and "3"; the second starts here, at index 5, and is flushed
        // after the loop.
        runStart = i;
    }
    if (!flushRun(text.size())) return std::nullopt;
    return bytes;
}

std::string_view trimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

ScriptLine parseScriptLine(std::string_view line) {
    // The emptiness test comes first because front() needs a character. A '#' counts only in the
    // first column: with a blank before it, the line ends up as an unknown command.
    if (trimEnd(line).empty() || line.front() == '#') return ScriptLine{};

    const auto blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    // The rest of the line after the one blank that ends the command word.
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);

    if (word == "type") {
        if (blank == std::string_view::npos) return fail("type needs a blank and the text");
        std::string error;
        auto bytes = readTypedText(rest, error);
        if (!bytes) return fail(error);
        return command({.kind = CommandKind::Type, .text = std::move(*bytes)});
    }
    if (word == "select") {
        const auto itemBlank = rest.find(' ');
        const auto control = readControl(rest.substr(0, itemBlank));
        // A second blank right after "select" leaves nothing before itemBlank, so the number is
        // missing and the line is refused. "select 5 " passes, with an empty item.
        if (blank == std::string_view::npos || itemBlank == std::string_view::npos || !control) {
            return fail("select needs a control number and an item");
        }
        const auto item = utf8ToCp1252(rest.substr(itemBlank + 1));
        if (!item) return fail("the item holds a character that Windows-1252 cannot write");
        return command({.kind = CommandKind::Select, .control = *control, .text = *item});
    }

    const std::string_view argument = trimEnd(rest);
    if (word == "click" || word == "focus" || word == "rightclick") {
        const auto control = readControl(argument);
        if (!control) return fail(std::string(word) + " needs a control number");
        const CommandKind kind = word == "click"   ? CommandKind::Click
                                 : word == "focus" ? CommandKind::Focus
                                                   : CommandKind::RightClick;
        return command({.kind = kind, .control = *control});
    }
    if (word == "key") {
        if (argument == "Enter") return command({.kind = CommandKind::Key, .key = Key::Enter});
        if (argument == "Escape") return command({.kind = CommandKind::Key, .key = Key::Escape});
        if (argument == "F1") return command({.kind = CommandKind::Key, .key = Key::F1});
        return fail("key takes Enter, Escape or F1");
    }
    if (word == "answer") {
        if (argument == "yes") return command({.kind = CommandKind::Answer, .yes = true});
        if (argument == "no") return command({.kind = CommandKind::Answer, .yes = false});
        return fail("answer takes yes or no");
    }
    // The word ends at a space only, so a tab after "show" is still part of it and has to be
    // trimmed.
    if (trimEnd(word) == "show" && argument.empty()) return command({.kind = CommandKind::Show});
    return fail("unknown command \"" + std::string(trimEnd(line)) + "\"");
}

bool ScriptReader::next(ScriptLine& line) {
    std::string text;
    if (!std::getline(input_, text)) return false;
    // Counted only after a successful read, so at the end of the script the number stays that of
    // the last line.
    ++lineNumber_;
    // Scripts written on Windows end their lines with a carriage return too.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line = parseScriptLine(text);
    return true;
}

}  // namespace abaquin
