// Reading a descriptor back from the JSON the command writes for it: an
// array of items as ItemToJson shows them, e.g.
//   [{"key": "Top ", "type": "doub", "value": 20},
//    {"key": "RlrU", "type": "enum", "enumType": "RlrU", "value": "RrPx"}]
// Pure: no input/output, no state.
#pragma once

#include "model/Descriptor.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrow::cli {

struct DescriptorRead {
    std::optional<host::Descriptor> descriptor;
    std::string error;  // set when there is no descriptor: what is wrong and where, in one line
};

// Every item type ItemToJson writes reads back to the same item. Codes are
// one to four printable characters, padded with blanks ("Top" is 'Top '),
// or "0x" and eight hex digits. Refused, with the item named: text that is
// not JSON, an item of another shape (a missing or unexpected field, a
// value of the wrong JSON type), numbers that are not finite or integers
// outside 32 bits, unknown item types, a key given twice in one descriptor,
// and nesting deeper than 32 levels.
DescriptorRead DescriptorFromJson(std::string_view text);

}  // namespace kestrow::cli
