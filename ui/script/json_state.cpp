/*
 * Turns a WindowView and an EngineState into one line of JSON text. stateJson builds the selectors
 * object first, then adds the window's members in a fixed order, with the help request and the
 * engine state nested as objects of their own. JsonObject does the joining and appendUtf8String
 * the quoting, so line breaks inside a value come out escaped and the result stays on one line. A
 * missing question or help request is written as null, so the top-level keys do not vary.
 */
#include "ui/script/json_state.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "core/codepage.h"
#include "numbers/formatting.h"
#include "ui/context_help.h"
#include "ui/controls.h"

namespace abaquin {
namespace {

void appendUtf8String(std::string& out, std::string_view utf8) {
    constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        unsigned escaped = 0x100;  // none
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
            continue;
        }
        if (byte == '\n') {
            out += "\\n";
            continue;
        }
        if (byte == '\r') {
            out += "\\r";
            continue;
        }
        if (byte == '\t') {
            out += "\\t";
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            escaped = byte;
        } else if (byte == 0xC2 && i + 1 < utf8.size()) {
            // The C1 controls (bytes the code page leaves undefined) and the soft hyphen, which
            // is the sign key's code, are escaped too: a terminal would not show them.
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if ((next >= 0x80 && next <= 0x9F) || next == 0xAD) {
                escaped = next;
                ++i;
            }
        }
        if (escaped != 0x100) {
            out += "\\u00";
            out += Hex[escaped >> 4];
            out += Hex[escaped & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '"';
}

// Builds one object, keys in the order they are added.
class JsonObject {
  public:
    JsonObject& text(std::string_view key, std::string_view cp1252Text) {
        startMember(key);
        appendUtf8String(out_, cp1252ToUtf8(cp1252Text));
        return *this;
    }
    JsonObject& code(std::string_view key, char ch) {
        return text(key, ch == 0 ? std::string_view() : std::string_view(&ch, 1));
    }
    JsonObject& number(std::string_view key, double value) {
        startMember(key);
        // JSON has no literal for NaN or the infinities, and to_chars would write them as bare
        // words, so they are handled before it.
        if (std::isnan(value)) {
            out_ += "\"nan\"";
        } else if (std::isinf(value)) {
            out_ += value < 0 ? "\"-inf\"" : "\"inf\"";
        } else {
            // The shortest text of a double takes at most 24 characters, so 32 leave room and the
            // error code is not looked at. to_chars writes no terminating zero, hence the append
            // up to written.ptr.
            char digits[32];
            const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
            out_.append(digits, written.ptr);
        }
        return *this;
    }
    JsonObject& integer(std::string_view key, long long value) {
        startMember(key);
        out_ += integerText(value);
        return *this;
    }
    JsonObject& boolean(std::string_view key, bool value) {
        startMember(key);
        out_ += value ? "true" : "false";
        return *this;
    }
    JsonObject& null(std::string_view key) {
        startMember(key);
        out_ += "null";
        return *this;
    }
    JsonObject& object(std::string_view key, const JsonObject& value) {
        startMember(key);
        // The nested text is copied in now; members added to `value` afterwards would not appear
        // here.
        out_ += value.str();
        return *this;
    }
    std::string str() const { return "{" + out_ + "}"; }

  private:
    void startMember(std::string_view key) {
        // out_ holds the members without the braces, which str() adds, so an empty out_ marks the
        // first member, the one that takes no comma.
        if (!out_.empty()) out_ += ',';
        appendUtf8String(out_, key);
        out_ += ':';
    }

    std::string out_;
};

const char* inputStateName(InputState state) {
    switch (state) {
        case InputState::Keyboard:
            return "Keyboard";
        case InputState::Buttons:
            return "Buttons";
        case InputState::KeyboardLeft:
            return "KeyboardLeft";
    }
    return "";
}

JsonObject engineJson(const EngineState& state) {
    const Token& token = state.calculation.currentToken;
    JsonObject engine;
    engine.text("text", token.text)
        .number("left", token.left)
        .number("right", token.right)
        .number("result", token.result)
        .number("savedLeft", token.savedLeft)
        .number("savedRight", token.savedRight)
        .number("accumulator", state.accumulator)
        .number("secondaryResult", state.calculation.secondaryResult)
        .number("memory", state.memory)
        .number("taxRate", state.settings.taxRate)
        .code("pendingOp", token.pendingOp)
        .code("lastOp", token.lastOp)
        .code("previousOp", token.previousOp)
        .text("keyHistory", state.calculation.keyHistory)
        .text("modeText", modeText(state.settings.mode))
        .text("baseText", state.settings.baseText)
        .text("decimalsText", state.settings.decimalsText)
        .text("rateText", state.settings.rateText)
        .text("angleText", state.settings.angleText)
        .text("numberChars", state.settings.numberChars)
        .text("operatorCodes", state.settings.operatorCodes)
        .text("validDigits", state.settings.validDigits)
        .integer("base", state.settings.base)
        .integer("decimals", state.settings.decimals)
        .integer("errorCode", static_cast<int>(state.errorCode))
        .integer("expressionMark", state.calculation.expressionMark)
        .integer("depth", state.calculation.parenStack.count())
        .text("inputState", inputStateName(state.inputState));
    return engine;
}

// What the window asked the help viewer for.
JsonObject helpJson(const HelpRequest& help) {
    JsonObject request;
    request.text("location", help.location)
        .integer("command", help.command)
        .integer("data", help.data);
    if (help.control) {
        request.integer("control", *help.control);
    } else {
        request.null("control");
    }
    // The popup commands hand the viewer the whole topic map; the topic it finds there for the
    // control is what the user sees.
    const std::optional<int> topic =
        help.control && help.command != ShowTopicCommand ? topicOf(*help.control) : std::nullopt;
    // The topic is null in three cases: the request names no control, its command is
    // ShowTopicCommand, or topicOf finds nothing for the control.
    if (topic) {
        request.integer("topic", *topic);
    } else {
        request.null("topic");
    }
    return request;
}

}  // namespace

std::string stateJson(const WindowView& window, const EngineState& state) {
    // A control absent from the map reads as an empty string. The returned view points into
    // window.texts, which outlives this call, so the text is not copied before it is converted.
    const auto text = [&window](int control) -> std::string_view {
        const auto found = window.texts.find(control);
        return found == window.texts.end() ? std::string_view() : found->second;
    };
    JsonObject selectors;
    for (int selector : Selectors) {
        selectors.text(integerText(selector), text(selector));
    }

    JsonObject show;
    show.text("expression", text(ExpressionField))
        .text("status", text(StatusLine))
        .text("result", text(ResultField))
        .text("memory", text(MemoryField))
        .object("selectors", selectors)
        .integer("focus", window.focus)
        .integer("beeps", window.beeps);
    if (window.question) {
        show.text("question", *window.question);
    } else {
        show.null("question");
    }
    show.boolean("closed", window.closed);
    if (window.help) {
        show.object("help", helpJson(*window.help));
    } else {
        show.null("help");
    }
    show.object("engine", engineJson(state));
    return show.str();
}

}  // namespace abaquin
