// Child processes of the server: a program started directly (no shell),
// with the descriptors it reads and writes, and with no signal blocked
// whatever the server's threads block.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kestrow::serve {

// Starts `program` with `arguments` (the first is the program's name); its
// standard input, output and error are `in`, `out` and `err` (-1 leaves the
// server's own), and no other descriptor of the server's reaches it. With
// `ownGroup` the child leads a process group of its own, so that a Ctrl-C
// meant for the server does not reach it too. The child's id, or -1 with
// `error`.
pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, int in, int out, int err,
                   std::string& error, bool ownGroup = false);

}  // namespace kestrow::serve
