// The command echoes outside text with the editor's escaping.
#pragma once

#include "model/Escaping.h"

namespace kestrow::cli {

using host::Echo;
using host::kEchoLength;
using host::OneLine;
using host::Quoted;

}  // namespace kestrow::cli
