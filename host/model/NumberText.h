// Numbers read from text the way the command line, session files and
// document sizes write them: decimal, the whole text, an optional sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrow::host {

// A finite decimal number ("20", "-0.5", "+1e3"); nullopt for anything else,
// "nan", "inf" and hexadecimal included.
std::optional<double> ParseNumber(std::string_view text);

// A decimal 32-bit integer; nullopt for anything else or out of range.
std::optional<int32_t> ParseInteger(std::string_view text);

}  // namespace kestrow::host
