#include "cli/line_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// libedit's readline interface (BSD licence, kept by Debian as libedit2).
#include <editline/readline.h>

#include "cli/completion.h"
#include "cli/terminal.h"

namespace abaquin {
namespace {

char* copyOf(std::string_view text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// The library's word breaks follow the line: a command's words hold '/' and '.' (ø1/16).
char* chooseWordBreaks() {
    const std::string_view breaks =
        wordBreaks(std::string_view(rl_line_buffer, static_cast<std::size_t>(rl_point)));
    rl_basic_word_break_characters = breaks.data();
    // libedit only reads the text it is handed back.
    return const_cast<char*>(breaks.data());
}

// The matches in the library's form: the longest common start first (what replaces the word),
// then each match, then a null pointer; all of it handed over to the library, which frees it.
char** complete(const char* text, int start, int) {
    // Filenames are never what the calculator wants.
    rl_attempted_completion_over = 1;
    const std::string_view line(rl_line_buffer, static_cast<std::size_t>(start));
    const Completions completions = completionsFor(line, text);
    if (completions.words.empty()) return nullptr;
    rl_completion_append_character = completions.after;

    std::size_t common = completions.words.front().size();
    for (const std::string& word : completions.words) {
        std::size_t same = 0;
        while (same < common && same < word.size() && word[same] == completions.words.front()[same])
            ++same;
        common = same;
    }
    auto** matches = static_cast<char**>(std::calloc(completions.words.size() + 2, sizeof(char*)));
    if (matches == nullptr) return nullptr;
    matches[0] = copyOf(std::string_view(completions.words.front()).substr(0, common));
    for (std::size_t at = 0; at < completions.words.size(); ++at)
        matches[at + 1] = copyOf(completions.words[at]);
    return matches;
}

}  // namespace

int runLineEditor(const std::vector<Setting>& settings, bool plain) {
    rl_readline_name = "abaquin-cli";
    rl_attempted_completion_function = complete;
    rl_completion_word_break_hook = chooseWordBreaks;
    using_history();
    // Lines are at most LongestLine bytes, so the history holds a few megabytes at most.
    stifle_history(1000);

    TerminalSession session(stdout, {.prompt = true, .bell = true, .plain = plain});
    if (!session.applySettings(settings, stderr)) return 2;
    session.greet();
    std::string previous;
    while (char* typed = readline("> ")) {
        const std::string line(typed);
        std::free(typed);
        if (line.size() > LongestLine) {
            session.refuseLongLine();
            continue;
        }
        // A line typed again is recalled once, as shells do.
        if (line.find_first_not_of(" \t") != std::string::npos && line != previous) {
            add_history(line.c_str());
            previous = line;
        }
        if (!session.handle(line)) return 0;
    }
    // After Ctrl+D the shell's prompt would otherwise follow ours on the same line.
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace abaquin
