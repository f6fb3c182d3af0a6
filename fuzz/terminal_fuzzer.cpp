// libFuzzer target: the terminal calculator's reading of a line, as people write it.
//
// Input: one byte for the mode (its value modulo 4) and the kind of line (with its bit 4 set: the
// rest as raw bytes; otherwise the rest picks pieces of a line, one byte each, from numbers,
// names, operators, '%', ',', '!', signs and parentheses). The line goes through the one-shot form
// and through piped input, each in a fresh calculator in that mode. Beside the sanitizers' checks:
//   - the one-shot form ends with status 0 (a result) or 1 (refused or failed), never 2;
//   - both forms agree: the same status (piped input counts a line as failed as the one-shot
//     form does), and with status 0 the result the one-shot form prints is the "= " line the
//     piped input prints.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/one_shot.h"
#include "cli/terminal.h"

namespace abaquin {
namespace {

constexpr std::string_view Modes[] = {"NORMAL", "FINANCE", "SCIENCE", "sexa"};

constexpr std::string_view Pieces[] = {
    "0",  "1",  "2",     "7",    "12",  "3.5", ".",     ",",    "1,000", "%",  "!",
    "+",  "-",  "*",     "x",    "/",   "^",   "(",     ")",    " ",     "~",  "e",
    "pi", "π",  "sqrt(", "sin(", "ln(", "sq(", "fact(", "inv(", "V",     "@",  "I",
    "T",  "FF", "h",     "m",    "s",   "=",   "1e3",   "×",    "a",     "--", "2(",
};

std::string lineOf(const std::uint8_t* data, std::size_t size, bool raw) {
    if (raw) return std::string(reinterpret_cast<const char*>(data), size);
    std::string line;
    for (std::size_t at = 0; at < size; ++at)
        line += Pieces[data[at] % std::size(Pieces)];
    return line;
}

// What a stream written to memory holds; the stream is closed.
std::string contentsOf(std::FILE* stream, char*& buffer, std::size_t& size) {
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

struct Answer {
    int status = 0;
    std::string result;  // the result as printed, with status 0
};

Answer oneShot(std::string_view mode, const std::string& line) {
    char* out = nullptr;
    char* err = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* output = open_memstream(&out, &outSize);
    std::FILE* errors = open_memstream(&err, &errSize);
    const int status = runOneShot({{":mode", std::string(mode)}}, line, false, output, errors);
    contentsOf(errors, err, errSize);
    std::string printed = contentsOf(output, out, outSize);
    if (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return {status, printed};
}

Answer piped(std::string_view mode, const std::string& line) {
    char* out = nullptr;
    std::size_t outSize = 0;
    std::FILE* output = open_memstream(&out, &outSize);
    TerminalSession session(output, {});
    char* err = nullptr;
    std::size_t errSize = 0;
    std::FILE* errors = open_memstream(&err, &errSize);
    session.applySettings({{":mode", std::string(mode)}}, errors);
    contentsOf(errors, err, errSize);
    std::fflush(output);
    const std::size_t before = outSize;
    session.handle(line);
    const std::string printed = contentsOf(output, out, outSize).substr(before);
    Answer answer{session.outcome().failed ? 1 : 0, {}};
    const std::size_t equals = printed.rfind("\n= ");
    if (equals != std::string::npos) {
        const std::size_t end = printed.find('\n', equals + 1);
        answer.result = printed.substr(equals + 3, end - equals - 3);
    } else if (printed.starts_with("= ")) {
        answer.result = printed.substr(2, printed.find('\n') - 2);
    }
    return answer;
}

[[noreturn]] void fail(const std::string& line, const std::string& why) {
    std::fprintf(stderr, "terminal_fuzzer: %s\nline: %s\n", why.c_str(), line.c_str());
    std::abort();
}

}  // namespace
}  // namespace abaquin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace abaquin;
    if (size < 1) return 0;
    const std::string_view mode = Modes[data[0] % 4];
    const std::string line = lineOf(data + 1, size - 1, (data[0] & 4) != 0);
    // The reader takes one line: a line feed ends it, a line too long is skipped whole, and a
    // line that is blank or a command is no calculation.
    if (line.find('\n') != std::string::npos || line.size() > LongestLine) return 0;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == ':') return 0;

    const Answer once = oneShot(mode, line);
    if (once.status != 0 && once.status != 1) fail(line, "one-shot status not 0 or 1");
    const Answer pipedAnswer = piped(mode, line);
    if (once.status != pipedAnswer.status) fail(line, "the one-shot and piped statuses differ");
    if (once.status == 0 && once.result != pipedAnswer.result) {
        fail(line, "one-shot printed " + once.result + ", piped " + pipedAnswer.result);
    }
    return 0;
}
