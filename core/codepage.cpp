/*
 * Converts text between Windows-1252 bytes and UTF-8, one character at a time. Each direction has
 * a single private function, toUtf8 or fromUtf8, and the public converters only choose whether its
 * `shown` flag swaps in the two characters the window draws differently. A character without a
 * byte crosses as a kept form: fromUtf8 writes it and keptFormLength recognises it. Both ask
 * byteOf which characters qualify, so a change there alters what is written and what is read back
 * together.
 */
#include "core/codepage.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace abaquin {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return HighControls[byte - 0x80u];
    return byte;
}

// U+0081 gets no byte, so fromUtf8 writes it as the kept form 81 C2 81 and not as a lone 81, which
// could be taken for the mark of what follows.
std::optional<unsigned char> byteOf(char32_t cp) {
    // The mark's own byte stands for no character of its own.
    if (cp == static_cast<unsigned char>(UnwritableMark)) return std::nullopt;
    // From 0x80 to 0x9F byte and code point differ, so that range goes through the table: U+20AC
    // is found at index 0 and gives 0x80, while U+0085 is in no row and gets no byte.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (unsigned i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// Three bytes are the most it can write. That is enough because the tables here stop at U+2212; a
// code point above U+FFFF would come out wrong. U+20AC gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// The character whose UTF-8 sequence starts at `at`; nullopt for a sequence that is cut short,
// overlong (it would let one character pass as another), a surrogate or beyond U+10FFFF.
std::optional<Decoded> decodeAt(std::string_view utf8, std::size_t at) {
    if (at >= utf8.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1Fu;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0Fu;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07u;
        extra = 3;
    } else {
        return std::nullopt;
    }
    // `at` is below the size here, so the subtraction cannot wrap, and the loop below can read
    // `extra` bytes without a test of its own.
    if (utf8.size() - at <= extra) return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[at + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Indexed by `extra`, the smallest code point that needs that many further bytes. C0 AF
    // decodes to 0x2F, below 0x80, and is refused as overlong.
    constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    return Decoded{cp, extra + 1};
}

// The engine codes the window shows as characters of their own.
struct ShownCode {
    unsigned char byte;
    char32_t shown;
};
constexpr ShownCode ShownCodes[] = {{0xAD, 0x2212}, {0xB6, 0x03C0}};

std::string toUtf8(std::string_view bytes, bool shown);
std::optional<std::string> fromUtf8(std::string_view utf8, bool shown);

}  // namespace

std::size_t utf8CharacterLength(std::string_view utf8, std::size_t at) {
    const std::optional<Decoded> character = decodeAt(utf8, at);
    return character ? character->length : 0;
}

// 81 E4 B8 AD is a kept form of length 4. 81 41 is none, because "A" has a byte of its own.
std::size_t keptFormLength(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != UnwritableMark) return 0;
    const std::optional<Decoded> character = decodeAt(text, at + 1);
    // Only a character the mark had to stand for: anything else after a lone mark is read as
    // the bytes it is.
    if (!character || byteOf(character->codePoint)) return 0;
    return 1 + character->length;
}

std::size_t keptFormAtEnd(std::string_view text) {
    // A kept form is the mark and two to four bytes.
    for (std::size_t length = 3; length <= 5 && length <= text.size(); ++length) {
        const std::size_t at = text.size() - length;
        if (keptFormLength(text, at) == length) return length;
    }
    return 0;
}

namespace {

std::string toUtf8(std::string_view bytes, bool shown) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Tested before the single byte, and skipped whole: the last byte of 81 E4 B8 AD is also
        // the sign key's code and would otherwise be shown as a minus sign.
        if (const std::size_t kept = keptFormLength(bytes, i)) {
            out += bytes.substr(i + 1, kept - 1);
            i += kept;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char32_t cp = codePointOf(byte);
        for (const ShownCode& code : ShownCodes) {
            if (shown && code.byte == byte) cp = code.shown;
        }
        appendUtf8(out, cp);
        ++i;
    }
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8, bool shown) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<Decoded> character = decodeAt(utf8, i);
        if (!character) return std::nullopt;
        std::optional<unsigned char> byte = byteOf(character->codePoint);
        // byteOf knows no byte for U+2212 or U+03C0, so without this step a minus sign read back
        // from the window would become a kept form instead of 0xAD.
        for (const ShownCode& code : ShownCodes) {
            if (shown && code.shown == character->codePoint) byte = code.byte;
        }
        if (byte) {
            out += static_cast<char>(*byte);
        } else {
            out += UnwritableMark;
            out += utf8.substr(i, character->length);
        }
        i += character->length;
    }
    return out;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    return toUtf8(bytes, false);
}

std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    return fromUtf8(utf8, false);
}

std::string cp1252ToShownUtf8(std::string_view bytes) {
    return toUtf8(bytes, true);
}

std::optional<std::string> shownUtf8ToCp1252(std::string_view utf8) {
    return fromUtf8(utf8, true);
}

std::string cp1252(std::string_view utf8) {
    auto bytes = utf8ToCp1252(utf8);
    // utf8ToCp1252 succeeds even for unwritable characters, so the mark has to be looked for as
    // well. byteOf never returns it, so finding it means a kept form was written.
    if (!bytes || bytes->find(UnwritableMark) != std::string::npos) {
        throw std::logic_error("text not writable in Windows-1252: " + std::string(utf8));
    }
    return *bytes;
}

}  // namespace abaquin
