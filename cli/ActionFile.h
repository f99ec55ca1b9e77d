// Recorded actions as files: --record writes the descriptor a run recorded,
// --action hands such a file in as the run's descriptor. The file holds the
// descriptor's items as the JSON report shows "recorded".
#pragma once

#include "model/Descriptor.h"
#include "session/RunReport.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace kestrow::cli {

class ItemTerms;

// Larger action files are refused unread.
constexpr size_t kActionFileLimit = size_t{16} << 20;  // 16 MiB

struct ActionOptions {
    std::string record;  // --record FILE
    std::string action;  // --action FILE
    bool recordGiven = false;
    bool actionGiven = false;
};

// Adds --record and --action.
void AddActionOptions(CLI::App& command, ActionOptions& options);

// Throws UsageError for an empty --record or --action path.
void CheckActionOptions(const ActionOptions& options);

// The descriptor of the action file at `path`. Throws UsageError with one
// line naming the file and what is wrong: it cannot be read, is no regular
// file, is larger than kActionFileLimit, or is not a descriptor's JSON.
host::Descriptor ReadActionFile(const std::string& path);

// One warning per item of `descriptor` that `terms` does not declare so,
// naming the file, the item's place and the item as ITEMs write it.
std::vector<std::string> CheckActionItems(const host::Descriptor& descriptor, const ItemTerms& terms,
                                          const std::string& path);

// Writes the descriptor to a temporary file beside `path` and renames it
// into place once complete, so a failed write leaves what was there before.
// Throws UsageError naming the file and the reason.
void WriteActionFile(const std::string& path, const host::Descriptor& descriptor);

// After a run with --record: writes what the run recorded to `path`, or,
// when it recorded nothing, leaves the file alone and says so on `err` in
// one line starting with `context`.
void RecordRun(const host::RunReport& report, const std::string& path, const std::string& context, std::ostream& err);

}  // namespace kestrow::cli
