// What fills the new area when a canvas grows: a colour, transparency, the
// image's edge pixels repeated outward, or the image mirrored into the margin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrow::host {

struct CanvasFill {
    enum class Kind { Automatic, Colour, Transparent, Edge, Mirror };
    Kind kind = Kind::Automatic;          // transparent when the image has alpha, white otherwise
    std::array<uint8_t, 4> rgba{255, 255, 255, 255};  // Colour: sRGB, 8 bits a channel

    bool operator==(const CanvasFill& other) const { return kind == other.kind && rgba == other.rgba; }
    bool operator!=(const CanvasFill& other) const { return !(*this == other); }
    // True when the fill lets what is behind show through.
    bool SeeThrough() const { return kind == Kind::Transparent || (kind == Kind::Colour && rgba[3] < 255); }
};

// "#rgb", "#rrggbb", "#rrggbbaa", a colour name (white, black, grey/gray,
// red, green, blue, yellow, cyan, magenta, orange, purple, silver, navy),
// "transparent", "edge" or "mirror", in any case; nullopt with `error` set
// for anything else.
std::optional<CanvasFill> ParseCanvasFill(std::string_view text, std::string& error);

}  // namespace kestrow::host
