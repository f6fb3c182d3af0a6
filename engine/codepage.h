// The one converter between the engine's Windows-1252 bytes and UTF-8, used at the edges:
// the window, the terminal, scripts and JSON, and the tables written in UTF-8 source.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace abaquin {

// Every byte maps to a character (the five bytes Windows-1252 leaves undefined map to the C1
// control of the same number), so this never fails.
std::string cp1252ToUtf8(std::string_view bytes);

// nullopt when the text holds a character Windows-1252 cannot write, or is not valid UTF-8.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

// For texts of the program's own tables, known to be writable: fails loudly otherwise.
std::string cp1252(std::string_view utf8);

}  // namespace abaquin
