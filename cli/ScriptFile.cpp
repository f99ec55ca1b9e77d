/*
 * Reads a script's text from a path or standard input under a size limit. It drops a leading UTF-8
 * byte-order mark and turns a failed read into a UsageError.
 */
#include "ScriptFile.h"

#include "Escaping.h"
#include "RunSupport.h"
#include "files/InputFile.h"

namespace kestrow::cli {

// Paths are escaped but never cut: a cut path names no file.
std::string ScriptSourceName(const std::string& path) { return path == "-" ? "<stdin>" : OneLine(path); }

std::string ReadScriptFile(const std::string& path)
{
    files::InputFile file = files::ReadInputFile(path, files::kScriptLimit);
    if (!file.bytes) {
        // An empty path is shown as '', so the message still names something.
        const std::string what = path == "-" ? "standard input" : path.empty() ? "''" : OneLine(path);
        throw UsageError("cannot read " + what + ": " + file.error);
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (file.bytes->compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) file.bytes->erase(0, kByteOrderMark.size());
    return std::move(*file.bytes);
}

}  // namespace kestrow::cli
