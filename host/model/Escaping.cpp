#include "model/Escaping.h"

#include <cstdio>
#include <limits>

namespace kestrow::host {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`,
// 0 when it is not one (overlong forms and surrogates included).
size_t Utf8Length(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    // U+0080 to U+009F are control characters as well.
    if (lead == 0xC2 && byte(1) <= 0x9F) return 0;
    return length;
}

std::string Hex(unsigned char c)
{
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    return text;
}

// Escapes `text`, character by character, until `limit` characters are
// written; `cut` tells whether any were left over.
std::string Escape(std::string_view text, bool quoting, size_t limit, bool& cut)
{
    std::string out;
    size_t characters = 0;
    size_t i = 0;
    for (; i < text.size() && characters < limit; ++characters) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (quoting && (c == '"' || c == '\\')) out += std::string("\\") + static_cast<char>(c);
        else if (c < 0x20 || c == 0x7F) out += Hex(c);
        else if (c < 0x80) out += static_cast<char>(c);
        else if (const size_t length = Utf8Length(text.substr(i))) {
            out += text.substr(i, length);
            i += length;
            continue;
        } else {
            out += Hex(c);
        }
        ++i;
    }
    cut = i < text.size();
    return out;
}

}  // namespace

std::string Quoted(const std::string& text)
{
    bool cut = false;
    return "\"" + Escape(text, true, std::numeric_limits<size_t>::max(), cut) + "\"";
}

std::string Echo(std::string_view text)
{
    bool cut = false;
    const std::string shown = Escape(text, false, kEchoLength, cut);
    return "'" + shown + (cut ? "..." : "") + "'";
}

std::string OneLine(std::string_view text)
{
    bool cut = false;
    return Escape(text, false, std::numeric_limits<size_t>::max(), cut);
}

#ifdef _WIN32
// A backslash escapes a quote or a run of backslashes before one.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    return quoted.append(backslashes, '\\') + "\"";
}
#else
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
#endif

}  // namespace kestrow::host
