// kestrow serve: listens, prints the page's address with its token, ends
// idle sessions, and answers requests until it is stopped.
#pragma once

#include "serve/ServeOptions.h"

#include <iosfwd>

namespace kestrow::serve {

// Runs the server; returns the exit status. Throws cli::UsageError for a
// folder, module or address it cannot use.
int RunServer(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kestrow::serve
