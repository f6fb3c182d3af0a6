#include "cli/line_editor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

// libedit's readline interface (BSD licence, kept by Debian as libedit2).
#include <editline/readline.h>

#include "cli/completion.h"
#include "cli/history_file.h"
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

// Set by Ctrl+C, and cleared before each line.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void noteInterrupt(int) {
    interrupted = 1;
}

// One character typed, for the library: the bytes of one character in the user's locale, or EOF
// at the end of the input and after Ctrl+C, which makes readline() return no line. The library's
// own reading would miss a Ctrl+C pressed while it draws the key before: the person sees the
// key, presses Ctrl+C, and nothing happens until the next key.
int readKey(std::FILE* stream) {
    const int fd = fileno(stream);
    // Ctrl+C is taken only while waiting: one pressed between the check and the wait would
    // otherwise be seen a key late.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &interrupt, &before);
    sigset_t waiting = before;
    sigdelset(&waiting, SIGINT);

    int key = EOF;
    std::mbstate_t state{};
    while (interrupted == 0) {
        pollfd input{fd, POLLIN, 0};
        const int ready = ppoll(&input, 1, nullptr, &waiting);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        char byte = 0;
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got != 1) break;
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, &byte, 1, &state);
        // The next byte completes the character.
        if (used == static_cast<std::size_t>(-2)) continue;
        // Bytes that make no character in the locale are dropped, as the library drops them.
        if (used == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            continue;
        }
        key = static_cast<int>(wide);
        break;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return key;
}

void report(const std::string& problem) {
    if (problem.empty()) return;
    std::fflush(stdout);
    std::fputs(("abaquin-cli: " + problem + "\n").c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

int runLineEditor(const std::vector<Setting>& settings, bool plain, bool keepHistory) {
    rl_readline_name = "abaquin-cli";
    rl_attempted_completion_function = complete;
    rl_completion_word_break_hook = chooseWordBreaks;
    rl_getc_function = readKey;
    using_history();
    // Lines are at most LongestLine bytes, so the history holds a few megabytes at most.
    stifle_history(static_cast<int>(HistoryFile::Kept));

    TerminalSession session(stdout, {.prompt = true, .bell = true, .plain = plain});
    if (!session.applySettings(settings, stderr)) return 2;

    std::optional<HistoryFile> history;
    std::string previous;
    if (keepHistory) {
        history.emplace();
        for (const std::string& line : history->lines())
            add_history(line.c_str());
        if (!history->lines().empty()) previous = history->lines().back();
        report(history->takeFailure());
    }

    struct sigaction onInterrupt {};
    onInterrupt.sa_handler = noteInterrupt;
    sigemptyset(&onInterrupt.sa_mask);
    sigaction(SIGINT, &onInterrupt, nullptr);

    session.greet();
    while (true) {
        // Ctrl+C while a line is calculated has nothing to drop.
        interrupted = 0;
        char* typed = readline("> ");
        if (typed == nullptr) {
            if (interrupted == 0) break;
            // The line is dropped where it stands and a new one begins, as in a shell.
            std::fputs("^C\n", stdout);
            std::fflush(stdout);
            continue;
        }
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
            // Kept before it is calculated: a run killed meanwhile has kept it.
            if (history) {
                history->append(line);
                report(history->takeFailure());
            }
        }
        if (!session.handle(line)) return 0;
    }
    // After Ctrl+D the shell's prompt would otherwise follow ours on the same line.
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace abaquin
