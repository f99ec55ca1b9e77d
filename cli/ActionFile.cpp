/*
 * Implements the --record and --action options. It registers them with CLI11 and rejects empty
 * paths after parsing. It reads a descriptor from an action file and warns about items the terms
 * reject. It writes a run's recorded descriptor back out. Every failure becomes a UsageError with
 * the path quoted by Named. The intended order is AddActionOptions before parsing, then
 * CheckActionOptions. After that, ReadActionFile and CheckActionItems serve --action, and
 * RecordRun serves --record once the run ends.
 */
#include "ActionFile.h"

#include "DescriptorJson.h"
#include "Escaping.h"
#include "ItemParser.h"
#include "ItemTerms.h"
#include "ReportJson.h"
#include "RunSupport.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"

#include <ostream>

namespace kestrow::cli {
namespace {

// A path in a message: escaped onto one line, never cut, in single quotes.
std::string Named(const std::string& path) { return "'" + OneLine(path) + "'"; }

}  // namespace

void AddActionOptions(CLI::App& command, ActionOptions& options)
{
    // The each() callback sets recordGiven, so `--record ""` can be told apart from an absent
    // option. The lambda holds `options` by reference, so `options` must outlive parsing.
    command.add_option("--record", options.record, "Write the descriptor the run records to FILE (JSON)")
        ->type_name("FILE")
        ->each([&options](const std::string&) { options.recordGiven = true; });
    command.add_option("--action", options.action,
                       "Hand in the descriptor of FILE (as --record writes it) instead of ITEMs")
        ->type_name("FILE")
        ->each([&options](const std::string&) { options.actionGiven = true; });
}

void CheckActionOptions(const ActionOptions& options)
{
    // For example, `--action ""` sets actionGiven with an empty action, and this throws.
    if (options.recordGiven && options.record.empty()) throw UsageError("--record needs a file name, not an empty one");
    if (options.actionGiven && options.action.empty()) throw UsageError("--action needs a file name, not an empty one");
}

host::Descriptor ReadActionFile(const std::string& path)
{
    // A missing `bytes` means the read failed, and `error` holds the reason.
    files::InputFile file = files::ReadInputFile(path, kActionFileLimit);
    if (!file.bytes) throw UsageError("cannot read action file " + Named(path) + ": " + file.error);
    // The descriptor is moved out of the read result instead of copied.
    DescriptorRead read = DescriptorFromJson(*file.bytes);
    if (!read.descriptor) throw UsageError("bad action file " + Named(path) + ": " + OneLine(read.error));
    return std::move(*read.descriptor);
}

std::vector<std::string> CheckActionItems(const host::Descriptor& descriptor, const ItemTerms& terms,
                                          const std::string& path)
{
    std::vector<std::string> warnings;
    // place counts from 1, so the first item is reported as "item 1".
    size_t place = 0;
    for (const host::Item& item : descriptor.Items()) {
        ++place;
        // An empty string means the item passes; any other text is the reason shown.
        const std::string why = terms.Check(item);
        if (!why.empty())
            warnings.push_back(Named(path) + ": item " + std::to_string(place) + " " + Echo(FormatItem(item)) +
                               ": " + why);
    }
    return warnings;
}

void WriteActionFile(const std::string& path, const host::Descriptor& descriptor)
{
    // Indented by two spaces, with a final newline. WriteOutputFile returns an empty string on
    // success.
    const std::string error = files::WriteOutputFile(path, DescriptorToJson(descriptor).dump(2) + "\n");
    if (!error.empty()) throw UsageError("cannot write " + Named(path) + ": " + error);
}

void RecordRun(const host::RunReport& report, const std::string& path, const std::string& context, std::ostream& err)
{
    // `context` goes straight before "the run recorded nothing", so the caller supplies any
    // separator. With an empty context and path out.json the message is "kestrow: the run recorded
    // nothing; 'out.json' not written".
    if (!report.recorded) {
        err << "kestrow: " << context << "the run recorded nothing; " << Named(path) << " not written\n";
        return;
    }
    WriteActionFile(path, *report.recorded);
}

}  // namespace kestrow::cli
