// The size of a document the editor opens: width and height in pixels and
// the resolution, and its text form WxH[@PPI] as the command line, session
// files and the validator's reports give it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrow::host {

struct DocumentSize {
    int32_t width = 1000;
    int32_t height = 500;
    double resolution = 72.0;
};

struct DocumentSizeParse {
    std::optional<DocumentSize> size;
    std::string error;  // set when size is empty: what is wrong with the text
};

// Width and height are whole pixels from 1 to 300000; the resolution, when
// given, 0.01 to 1000000 pixels per inch (72 otherwise).
DocumentSizeParse ParseDocumentSize(std::string_view text);

}  // namespace kestrow::host
