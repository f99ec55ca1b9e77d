// A run report for people: the events played, the document's new size,
// the history entry and the descriptor recorded.
#pragma once

#include "Escaping.h"
#include "session/RunReport.h"

#include <ostream>
#include <string>

namespace kestrow::cli {

// The first line of every report: "module PATH", the module file that ran.
void PrintModuleLine(const std::string& path, std::ostream& out);

void PrintReport(const host::RunReport& report, std::ostream& out);

}  // namespace kestrow::cli
