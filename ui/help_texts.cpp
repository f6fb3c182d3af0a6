/*
 * Cuts the help text into lines in one pass and gathers the lines under each topic number. A topic
 * is stored only when the next topic line or the end of the text is reached, by one lambda that
 * also empties the line buffer. The buffered lines are views into the caller's text; characters
 * are copied only when a finished topic is joined.
 */
#include "ui/help_texts.h"

#include <charconv>
#include <optional>
#include <vector>

namespace abaquin {
namespace {

constexpr std::string_view TopicKeyword = ".topic";
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isTopicLine(std::string_view line) {
    // A bare ".topic" counts too, so it ends the topic before it; ".topics" is ordinary text.
    return line.starts_with(TopicKeyword) &&
           (line.size() == TopicKeyword.size() || isBlank(line[TopicKeyword.size()]));
}

// The number of a ".topic N" line; nullopt when anything but one number follows the keyword.
std::optional<int> topicNumber(std::string_view line) {
    const std::string_view field = trimBlanks(line.substr(TopicKeyword.size()));
    int number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    // The end check rejects trailing text: for "12 b" parsing stops after 12, short of the field's
    // end. A number too large for int fails through the error code.
    if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return number;
}

std::string joinWithoutOuterBlankLines(const std::vector<std::string_view>& lines) {
    std::size_t first = 0;
    std::size_t last = lines.size();
    while (first < last && trimBlanks(lines[first]).empty())
        ++first;
    while (last > first && trimBlanks(lines[last - 1]).empty())
        --last;
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace

std::map<int, std::string> readPopupTexts(std::string_view fileText) {
    // Editors on other systems put a byte-order mark in front of UTF-8 files; left in place it
    // would hide the first ".topic" line.
    if (fileText.starts_with(Utf8ByteOrderMark)) fileText.remove_prefix(Utf8ByteOrderMark.size());

    std::map<int, std::string> texts;
    std::optional<int> topic;
    std::vector<std::string_view> lines;
    const auto finishTopic = [&] {
        if (topic) texts.try_emplace(*topic, joinWithoutOuterBlankLines(lines));
        lines.clear();
    };

    while (!fileText.empty()) {
        const std::size_t lineEnd = fileText.find('\n');
        std::string_view line = fileText.substr(0, lineEnd);
        // npos needs its own case: npos + 1 wraps to 0, which would remove nothing and loop
        // forever.
        fileText.remove_prefix(lineEnd == std::string_view::npos ? fileText.size() : lineEnd + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (isTopicLine(line)) {
            finishTopic();
            topic = topicNumber(line);
        } else if (topic) {
            lines.push_back(line);
        }
    }
    finishTopic();
    return texts;
}

}  // namespace abaquin
