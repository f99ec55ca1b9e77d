// Whether a stream the command writes to is a terminal, where progress is
// redrawn in place; elsewhere (a file, a pipe, a test) it is not.
#pragma once

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kestrow::cli {

inline bool IsTerminal(std::FILE* stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

}  // namespace kestrow::cli
