#include "ActionFile.h"

#include "DescriptorJson.h"
#include "ItemParser.h"
#include "ItemTerms.h"
#include "ReportJson.h"
#include "RunSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <system_error>

namespace kestrow::cli {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "input/output error"; }

// To be replaced by the command's shared bounded reader and replacing
// writer (files::ReadInputFile, files::WriteOutputFile) once both branches meet.
std::string ReadCapped(const std::string& path, size_t limit)
{
    const std::string name = "action file " + QuotedLine(path);
    std::error_code status;
    const fs::file_status kind = fs::status(path, status);
    if (status) throw UsageError("cannot read " + name + ": " + status.message());
    if (fs::is_directory(kind)) throw UsageError("cannot read " + name + ": a folder, not a file");
    if (!fs::is_regular_file(kind)) throw UsageError("cannot read " + name + ": not a regular file");
    errno = 0;
    FilePointer file(std::fopen(path.c_str(), "rb"));
    if (!file) throw UsageError("cannot read " + name + ": " + Reason(errno));
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (bytes.size() + got > limit)
            throw UsageError("cannot read " + name + ": larger than " + std::to_string(limit >> 20) + " MiB");
        bytes.append(buffer, got);
    }
    if (std::ferror(file.get())) throw UsageError("cannot read " + name + ": " + Reason(errno));
    return bytes;
}

// A name beside `target` that no other writer picks: a hidden file with a random part.
fs::path TemporaryBeside(const fs::path& target)
{
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    return target.parent_path() / ("." + target.filename().string() + "." + suffix + ".tmp");
}

}  // namespace

void AddActionOptions(CLI::App& command, ActionOptions& options)
{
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
    if (options.recordGiven && options.record.empty()) throw UsageError("--record needs a file name, not an empty one");
    if (options.actionGiven && options.action.empty()) throw UsageError("--action needs a file name, not an empty one");
}

host::Descriptor ReadActionFile(const std::string& path)
{
    const std::string bytes = ReadCapped(path, kActionFileLimit);
    DescriptorRead read = DescriptorFromJson(bytes);
    if (!read.descriptor) throw UsageError("bad action file " + QuotedLine(path) + ": " + EscapedLine(read.error));
    return std::move(*read.descriptor);
}

std::vector<std::string> CheckActionItems(const host::Descriptor& descriptor, const ItemTerms& terms,
                                          const std::string& path)
{
    std::vector<std::string> warnings;
    size_t place = 0;
    for (const host::Item& item : descriptor.Items()) {
        ++place;
        const std::string why = terms.Check(item);
        if (!why.empty())
            warnings.push_back(QuotedLine(path) + ": item " + std::to_string(place) + " " +
                               QuotedLine(FormatItem(item)) + ": " + why);
    }
    return warnings;
}

void WriteActionFile(const std::string& path, const host::Descriptor& descriptor)
{
    const std::string name = QuotedLine(path);
    const std::string bytes = DescriptorToJson(descriptor).dump(2) + "\n";
    const fs::path target(path);
    const fs::path temporary = TemporaryBeside(target);
    errno = 0;
    FilePointer file(std::fopen(temporary.string().c_str(), "wb"));
    if (!file) throw UsageError("cannot write " + name + ": " + Reason(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fflush(file.get()) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file.release()) == 0;
    const int closeError = errno;
    std::error_code ignored;
    if (!written || !closed) {
        fs::remove(temporary, ignored);
        throw UsageError("cannot write " + name + ": " + Reason(written ? closeError : writeError));
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        fs::remove(temporary, ignored);
        throw UsageError("cannot write " + name + ": " + renamed.message());
    }
}

void RecordRun(const host::RunReport& report, const std::string& path, const std::string& context, std::ostream& err)
{
    if (!report.recorded) {
        err << "kestrow: " << context << "the run recorded nothing; " << QuotedLine(path) << " not written\n";
        return;
    }
    WriteActionFile(path, *report.recorded);
}

std::string QuotedLine(const std::string& text) { return "'" + EscapedLine(text) + "'"; }

std::string EscapedLine(const std::string& text)
{
    std::string quoted;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted;
}

}  // namespace kestrow::cli
