/*
 * Reads the text of a canvas fill option into a CanvasFill. The text is lowercased first. It is
 * then matched against the three special words, a '#' hex colour, or a named colour. Any other
 * text gives nullopt and sets an error message.
 */
#include "editor/CanvasFill.h"
#include "model/AsciiCase.h"

#include <algorithm>

namespace kestrow::host {
namespace {

struct NamedColour {
    const char* name;
    uint32_t rgb;
};

constexpr NamedColour kNamedColours[] = {
    {"white", 0xffffff}, {"black", 0x000000}, {"grey", 0x808080},   {"gray", 0x808080},    {"red", 0xff0000},
    {"green", 0x008000}, {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"cyan", 0x00ffff},    {"magenta", 0xff00ff},
    {"orange", 0xffa500}, {"purple", 0x800080}, {"silver", 0xc0c0c0}, {"navy", 0x000080},
};

int HexDigit(char c)
{
    // Only lowercase hex digits are accepted; ParseCanvasFill lowercases the text before this is
    // reached.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<CanvasFill> ParseHex(const std::string& digits)
{
    // Only lengths 3, 6 or 8 are accepted, and every character must be a hex digit.
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
    for (char c : digits)
        if (HexDigit(c) < 0) return std::nullopt;
    CanvasFill fill;
    fill.kind = CanvasFill::Kind::Colour;
    if (digits.size() == 3) {
        // The short form repeats each digit: "f80" gives 255, 136 and 0 (the digit times 17), and
        // alpha keeps its default of 255.
        for (int i = 0; i < 3; ++i) fill.rgba[i] = static_cast<uint8_t>(HexDigit(digits[i]) * 17);
        return fill;
    }
    // Six digits set three channels and leave alpha at 255; eight digits set alpha too, so
    // "00000080" gives alpha 128.
    for (size_t i = 0; i < digits.size() / 2; ++i)
        fill.rgba[i] = static_cast<uint8_t>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    return fill;
}

}  // namespace

std::optional<CanvasFill> ParseCanvasFill(std::string_view text, std::string& error)
{
    const std::string word = AsciiLower(text);
    CanvasFill fill;
    // The special words set only the kind; rgba keeps its default white.
    if (word == "transparent") fill.kind = CanvasFill::Kind::Transparent;
    else if (word == "edge") fill.kind = CanvasFill::Kind::Edge;
    else if (word == "mirror") fill.kind = CanvasFill::Kind::Mirror;
    else if (!word.empty() && word[0] == '#') {
        if (auto colour = ParseHex(word.substr(1))) return colour;
        // The message quotes the text as given, before it was lowercased.
        error = "fill '" + std::string(text) + "' is not #rgb, #rrggbb or #rrggbbaa";
        return std::nullopt;
    } else {
        for (const auto& named : kNamedColours) {
            if (word != named.name) continue;
            fill.kind = CanvasFill::Kind::Colour;
            // Named colours are opaque, and their channels are unpacked from 0xRRGGBB: orange,
            // 0xffa500, gives 255, 165 and 0.
            fill.rgba = {static_cast<uint8_t>(named.rgb >> 16), static_cast<uint8_t>(named.rgb >> 8),
                         static_cast<uint8_t>(named.rgb), 255};
            return fill;
        }
        // Empty text ends up here too, because no name matches it.
        error = "unknown fill '" + std::string(text) + "' (a colour such as #rrggbb or white, transparent, edge or mirror)";
        return std::nullopt;
    }
    return fill;
}

}  // namespace kestrow::host
