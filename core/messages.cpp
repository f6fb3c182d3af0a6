/*
 * Looks up a message's Windows-1252 text by number, converting the whole string table on the first
 * call.
 */
#include "core/messages.h"

#include <map>

#include "core/codepage.h"
#include "resources/string_table.h"

namespace abaquin {

const std::string& message(MessageId id) {
    // Converted once; the table is constant for the run.
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> loaded;
        for (const StringTableRow& row : stringTable())
            loaded[row.number] = cp1252(row.text);
        return loaded;
    }();
    // Returned for a number without a row; being static, it outlives the call like the texts do.
    static const std::string none;
    const auto found = texts.find(static_cast<int>(id));
    return found == texts.end() ? none : found->second;
}

}  // namespace abaquin
