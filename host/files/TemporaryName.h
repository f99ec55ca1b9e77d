// The names of the temporary files image saves write beside their target,
// ".kestrow-XXXXXX-NAME": hidden, and told apart from any output or input,
// so that what an interrupted save left behind is never taken for either.
#pragma once

#include <string>

namespace kestrow::files {

// The mkstemps pattern of a temporary file for the file named `name`.
inline std::string TemporaryPattern(const std::string& name) { return ".kestrow-XXXXXX-" + name; }

// Whether `name` is such a temporary file's name; if so, sets `target` to
// the name of the file it was for.
inline bool IsTemporaryName(const std::string& name, std::string& target)
{
    static const std::string prefix = ".kestrow-";
    const size_t unique = 6;
    const size_t start = prefix.size() + unique + 1;
    if (name.size() <= start || name.compare(0, prefix.size(), prefix) != 0 || name[start - 1] != '-') return false;
    target = name.substr(start);
    return true;
}

}  // namespace kestrow::files
