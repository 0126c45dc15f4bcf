/*
 * Turns arbitrary bytes into text with control characters and malformed UTF-8 written as escapes.
 * VisibleText walks the input once: printable ASCII is copied, tab and line ends get short
 * escapes, and Utf8Sequence judges the rest, where a length of 0 means one byte is escaped as hex.
 */
#include "platform/visible_text.h"

#include <cstdint>
#include <cstdio>

namespace {
void AppendEscape(std::string& out, const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

// The length of the well-formed UTF-8 sequence that starts at text[at] and
// its code point; 0 when the bytes there are not one (overlong forms,
// surrogates and values past U+10FFFF included).
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& point) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[at + i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1Fu, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0Fu, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07u, lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return 0;
        point = point << 6 | (byte(i) & 0x3Fu);
    }
    // The lead byte alone lets some bad forms through: E0 80 80 decodes to 0, below the 0x800 that
    // three bytes must reach.
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<uint8_t>(text[at]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++at;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
            ++at;
        } else if (uint32_t point = 0; const size_t length = Utf8Sequence(text, at, point)) {
            if (point <= 0x9F)
                AppendEscape(out, "\\u%04X", point);
            else
                out.append(text.substr(at, length));
            at += length;
        } else {
            AppendEscape(out, "\\x%02X", c);
            // Moves one byte only, so in E2 41 the A is still copied as itself.
            ++at;
        }
    }
    return out;
}
