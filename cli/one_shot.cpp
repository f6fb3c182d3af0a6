#include "cli/one_shot.h"

#include <string_view>

#include "cli/terminal.h"

namespace abaquin {
namespace {

void writeLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

void writeComplaints(std::FILE* errors, const LineOutcome& outcome) {
    for (const std::string& complaint : outcome.complaints)
        writeLine(errors, complaint);
}

}  // namespace

int runOneShot(const std::vector<Setting>& settings, const std::string& line, std::FILE* output,
               std::FILE* errors) {
    // Nothing of the session is printed: only the result, or why there is none.
    TerminalSession session(nullptr, {});
    for (const Setting& setting : settings) {
        session.handle(setting.command + " " + setting.argument);
        if (session.outcome().failed) {
            writeComplaints(errors, session.outcome());
            return OneShotBadSetting;
        }
    }
    session.handle(line);
    if (session.outcome().failed) {
        writeComplaints(errors, session.outcome());
        return OneShotError;
    }
    writeLine(output, session.outcome().result);
    return OneShotResult;
}

}  // namespace abaquin
