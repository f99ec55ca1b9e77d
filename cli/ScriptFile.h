// Reading the text of a session file or a dialog script, from a file or
// from standard input ("-"): at most 16 MiB, a UTF-8 byte-order mark at
// the start skipped.
#pragma once

#include <string>

namespace kestrow::cli {

// The name errors give the source: the file's path (escaped), or "<stdin>" for "-".
std::string ScriptSourceName(const std::string& path);

// Throws UsageError with one line naming the file and the reason when it
// cannot be read.
std::string ReadScriptFile(const std::string& path);

}  // namespace kestrow::cli
