// Checking the command's ITEMs against the terminology of the module being
// used: reading it from the module file, the --strict option, and saying
// what the check found.
#pragma once

#include "ItemTerms.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::cli {

struct ModuleTerms {
    std::optional<ItemTerms> terms;
    std::string missing;  // why there are none to check against

    const ItemTerms* Get() const { return terms ? &*terms : nullptr; }
};

// Reads the terminology of the module file at `path` the way the editor
// does: the property list names the resource and the event. A module that
// cannot be read, or declares no terminology, gives none and the reason.
ModuleTerms ReadModuleTerms(const std::string& path);

// Adds --strict.
void AddStrictOption(CLI::App& command, bool& strict);

// Says what the check of the ITEMs found, one line on `err` each: every
// warning, and once that the ITEMs were not checked when some were given
// and the module has no terminology. With `strict` the first of these is a
// UsageError instead.
void ReportItemChecks(const ModuleTerms& terms, bool itemsGiven, const std::vector<std::string>& warnings,
                      bool strict, std::ostream& err);

}  // namespace kestrow::cli
