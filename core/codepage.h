// The one converter between the engine's Windows-1252 bytes and UTF-8, used at the edges:
// the window, the terminal, scripts and JSON, and the tables written in UTF-8 source.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace abaquin {

// A character the user typed that Windows-1252 cannot write (a CJK character, an emoji) travels
// as this byte, which Windows-1252 leaves undefined, followed by the character's own UTF-8
// bytes: the "kept form". No character class holds the mark, so the engine refuses the character
// wherever it tests it, and converting the text back to UTF-8 shows the character itself.
inline constexpr char UnwritableMark = '\x81';

// Every byte maps to a character (the bytes Windows-1252 leaves undefined map to the C1 control
// of the same number), and a kept form gives back its character, so this never fails.
std::string cp1252ToUtf8(std::string_view bytes);

// nullopt when the text is not valid UTF-8. A character Windows-1252 cannot write becomes its
// kept form.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

// The same conversions for the texts a user sees and types in the window. Two engine codes show
// as another character there: the sign key's code, the soft hyphen, which text fields draw only
// where a word breaks, as the minus sign U+2212; and pi's code, the pilcrow, as π U+03C0. Typed,
// pasted or read back, those two characters mean the codes again.
std::string cp1252ToShownUtf8(std::string_view bytes);
std::optional<std::string> shownUtf8ToCp1252(std::string_view utf8);

// The length of the kept form that starts at `at` (the mark and the UTF-8 bytes after it), 0
// when none starts there.
std::size_t keptFormLength(std::string_view text, std::size_t at);

// The length of the kept form that ends `text`, 0 when the text ends otherwise.
std::size_t keptFormAtEnd(std::string_view text);

// The length of the whole UTF-8 character that starts at `at`; 0 where none does (a sequence cut
// short, an overlong form, a surrogate, a code point beyond U+10FFFF, a stray byte).
std::size_t utf8CharacterLength(std::string_view utf8, std::size_t at);

// For texts of the program's own tables, known to be writable: fails loudly otherwise.
std::string cp1252(std::string_view utf8);

}  // namespace abaquin
