/*
 * Encodes bytes as padded base64 and decodes it back, both from one alphabet. Encoding indexes the
 * alphabet by six-bit value. Decoding reads a 256-entry table built from that alphabet at compile
 * time, so the two directions always agree on every character.
 */
#include "serve/Base64.h"

namespace kestrow::serve {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each character's six bits, or -1 for a character outside the alphabet:
// looked up, as a large preview's text runs to megabytes.
struct DecodeTable {
    signed char value[256];
    // Every byte starts at -1 and each alphabet character then gets its index, so '=' stays -1 and
    // is accepted only where padding leaves it unread.
    constexpr DecodeTable() : value()
    {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int v = 0; v < 64; ++v) value[static_cast<unsigned char>(kAlphabet[v])] = static_cast<signed char>(v);
    }
};
constexpr DecodeTable kDecode;

int ValueOf(char c) { return kDecode.value[static_cast<unsigned char>(c)]; }

}  // namespace

std::string Base64Encode(const std::string& bytes)
{
    std::string text;
    // Four characters for each started group of three bytes: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size so that inputs shorter than three bytes never wrap around; only full
    // triples are handled here.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[v >> 18 & 63];
        text += kAlphabet[v >> 12 & 63];
        text += kAlphabet[v >> 6 & 63];
        text += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero: one leftover byte yields two characters and "==", two yield
        // three characters and "=".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += kAlphabet[v >> 18 & 63];
        text += kAlphabet[v >> 12 & 63];
        text += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> Base64Decode(const std::string& text)
{
    // Only padded text passes the length check; empty text passes too and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    // The empty check keeps size() - 2 from wrapping; padding is counted from the last two
    // characters only.
    const int pad = text.empty() ? 0 : (text[text.size() - 1] == '=') + (text[text.size() - 2] == '=');
    // A second-to-last '=' before a non-'=' last character, as in "AB=C", is refused.
    if (pad == 1 && text[text.size() - 2] == '=') return std::nullopt;
    // Exact output size: eight characters ending in one '=' give 8 / 4 * 3 - 1 = 5 bytes.
    std::string bytes(text.size() / 4 * 3 - static_cast<size_t>(pad), '\0');
    size_t out = 0;
    for (size_t i = 0; i < text.size(); i += 4) {
        // Only the final group skips its padded characters; an '=' anywhere else reads as -1 and
        // fails.
        const int groupPad = i + 4 == text.size() ? pad : 0;
        int v[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4 - groupPad; ++k)
            if ((v[k] = ValueOf(text[i + k])) < 0) return std::nullopt;
        const unsigned n = static_cast<unsigned>(v[0]) << 18 | static_cast<unsigned>(v[1]) << 12 |
                           static_cast<unsigned>(v[2]) << 6 | static_cast<unsigned>(v[3]);
        bytes[out++] = static_cast<char>(n >> 16 & 255);
        if (groupPad < 2) bytes[out++] = static_cast<char>(n >> 8 & 255);
        if (groupPad < 1) bytes[out++] = static_cast<char>(n & 255);
    }
    return bytes;
}

}  // namespace kestrow::serve
