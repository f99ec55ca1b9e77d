// A run report for people: the events played, the document's new size,
// the history entry and the descriptor recorded.
#pragma once

#include "session/RunReport.h"

#include <ostream>
#include <string>

namespace kestrow::cli {

// A text on one line in double quotes: line breaks, quotes and backslashes escaped.
std::string Quoted(const std::string& text);

// The first line of every report: "module PATH", the module file that ran.
void PrintModuleLine(const std::string& path, std::ostream& out);

void PrintReport(const host::RunReport& report, std::ostream& out);

}  // namespace kestrow::cli
