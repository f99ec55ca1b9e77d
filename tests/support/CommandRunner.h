// Running programs from tests as a user runs them from a shell: each argument
// quoted for the platform's shell (POSIX sh, or cmd.exe on Windows), standard
// input from a file, standard output and error captured apart, and the exit
// status as the program gave it.
#pragma once

#include "model/Escaping.h"

#include <string>
#include <vector>

namespace kestrow::test {

struct Outcome {
    int exit = -1;  // -1: the program did not end by itself
    std::string out;
    std::string err;
};

// The empty input a run reads when it is given none.
extern const char* const kNoInput;

// `text` as one argument of the platform's shell.
inline std::string Quote(const std::string& text) { return host::ShellQuoted(text); }

// `program` quoted, ready to take arguments; on POSIX it is stopped after two
// minutes, so that a program that hangs fails its test instead of the suite.
std::string Invocation(const std::string& program);

// The program and its arguments, each quoted.
std::string CommandLine(const std::string& program, const std::vector<std::string>& args);

// Runs `line` in the platform's shell with its standard input from the file
// `input` (kNoInput: none; empty: the test's own), its output and errors
// written to `capture` + ".out" and ".err", read back and removed.
Outcome RunLine(const std::string& line, const std::string& capture, const std::string& input = kNoInput);

// Runs `program` with `args`, standard input from `input`, output captured
// into temporary files of the running test.
Outcome Run(const std::string& program, const std::vector<std::string>& args, const std::string& input = kNoInput);

// The shell's status of std::system as the exit status the program gave.
int RunShell(const std::string& line);

// A file's text (line ends as the platform writes them read as '\n').
std::string ReadFile(const std::string& path);

// A file's bytes, unchanged.
std::string ReadBytes(const std::string& path);

// A path for a temporary file or folder of the running test alone (ctest runs
// tests in parallel); what is made there is removed when the test ends
// without failing.
std::string TempPath(const std::string& name);

// Writes `text` to TempPath(name) and returns that path.
std::string WriteTemp(const std::string& name, const std::string& text);

// Writes `bytes` unchanged to TempPath(name) and returns that path.
std::string WriteBytes(const std::string& name, const std::string& bytes);

// How many lines `text` holds ('\n' counted).
size_t Lines(const std::string& text);

}  // namespace kestrow::test
