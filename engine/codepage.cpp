/*
 * Converts text between Windows-1252 and UTF-8 by way of Unicode code points. Towards UTF-8 each
 * byte becomes a code point and is then encoded; the other way each sequence is decoded, checked
 * and looked up as a single byte. Both directions share one table for 0x80 to 0x9F, so any byte
 * string survives the round trip unchanged.
 */
#include "engine/codepage.h"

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

// Inverse of codePointOf. Code points 0x80 to 0x9F must go through the table: U+0081 is found
// there and gives 0x81, but U+0080 is not, because byte 0x80 belongs to U+20AC.
std::optional<unsigned char> byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (unsigned i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// Three bytes are enough, as codePointOf yields nothing above 0x2122. U+20AC becomes E2 82 AC.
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

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
    return out;
}

// All or nothing: one bad sequence discards the whole text. For E2 82 AC the lead leaves 2, the
// next byte makes 0x82 and the last 0x20AC, which is written as 0x80.
std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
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
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + static_cast<std::size_t>(extra) >= utf8.size() && extra > 0) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        i += 1 + static_cast<std::size_t>(extra);
        // An overlong form would let one character pass as another.
        constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < Smallest[extra]) return std::nullopt;
        // Surrogates and four-byte characters need no check of their own, since byteOf has no byte
        // for them.
        const auto byte = byteOf(cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string cp1252(std::string_view utf8) {
    auto bytes = utf8ToCp1252(utf8);
    if (!bytes) throw std::logic_error("text not writable in Windows-1252: " + std::string(utf8));
    return *bytes;
}

}  // namespace abaquin
