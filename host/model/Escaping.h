// Text from outside shown on one line of a report or an error: line breaks,
// tabs, other control characters and bytes that are not UTF-8 are escaped
// (\n, \r, \t, \xNN), so that what a user typed or a file held can neither
// break the line nor reach the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace kestrow::host {

// A text on one line in double quotes; quotes and backslashes escaped too.
std::string Quoted(const std::string& text);

// User input echoed in an error: escaped, in single quotes, and cut after
// kEchoLength characters with "..." so that the line stays readable.
constexpr size_t kEchoLength = 60;
std::string Echo(std::string_view text);

// A whole message made safe to print as one line: escaped, never cut.
std::string OneLine(std::string_view text);

// One argument of a command line a user can paste back into the shell, or
// a test hands to it: in single quotes for sh; on Windows in double quotes,
// which cmd.exe leaves to the program and its C runtime splits on.
std::string ShellQuoted(const std::string& text);

}  // namespace kestrow::host
