/*
 * Parses the WxH[@PPI] text into a DocumentSize, returning either the size or an error that quotes
 * the text and says what is wrong; the struct's defaults fill any part not given.
 */
#include "editor/DocumentSize.h"

#include "model/Escaping.h"
#include "editor/Document.h"
#include "model/NumberText.h"

#include <charconv>

namespace kestrow::host {
namespace {

// from_chars takes no leading '+' or space, and its end must reach the end of the text, so '+10',
// ' 10', '10px' and empty text give nothing.
std::optional<int32_t> ParsePixels(std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kMinCanvasPixels || value > kMaxCanvasPixels) return std::nullopt;
    return value;
}

}  // namespace

DocumentSizeParse ParseDocumentSize(std::string_view text)
{
    const std::string quoted = "bad document " + Echo(text) + ": ";
    const size_t at = text.find('@');
    const std::string_view size = text.substr(0, at);
    // The size is the text before '@', or all of it when there is none. The first x or X splits
    // it, so '10x20x30' fails on the height '20x30'.
    const size_t x = size.find_first_of("xX");
    if (x == std::string_view::npos) return {std::nullopt, quoted + "expected WIDTHxHEIGHT[@PPI]"};
    DocumentSize document;
    const auto width = ParsePixels(size.substr(0, x));
    const auto height = ParsePixels(size.substr(x + 1));
    if (!width || !height) return {std::nullopt, quoted + "width and height must be whole pixels from 1 to 300000"};
    document.width = *width;
    document.height = *height;
    if (at != std::string_view::npos) {
        const auto resolution = ParseNumber(text.substr(at + 1));
        if (!resolution || !(*resolution >= kMinResolution && *resolution <= kMaxResolution))
            return {std::nullopt, quoted + "the resolution must be 0.01 to 1000000 pixels per inch"};
        document.resolution = *resolution;
    }
    return {document, ""};
}

}  // namespace kestrow::host
