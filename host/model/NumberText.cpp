/*
 * Parses a whole string as a decimal double or 32-bit integer with std::from_chars, after dropping
 * one leading plus sign that from_chars would refuse. A value is returned only when every
 * character is consumed and the parse reports no error.
 */
#include "model/NumberText.h"

#include <charconv>
#include <cmath>

namespace kestrow::host {
namespace {

// from_chars takes a leading minus only.
std::string_view WithoutPlus(std::string_view text)
{
    // "+-5" keeps its plus and so fails, and a lone "+" is kept and fails too.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    text = WithoutPlus(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan", so isfinite is what refuses them.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInteger(std::string_view text)
{
    text = WithoutPlus(text);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2147483648" gives result_out_of_range, so it is refused rather than wrapped.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace kestrow::host
