// What a worker process and the validator say to each other, whatever
// starts the worker: the validator writes one case a line (FormatCaseId),
// the worker answers each with one result a line (CaseResultToLine). A worker
// that dies or stops answering makes a result of its own here.
#pragma once

#include "validate/CaseRunner.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kestrow::validate {

// How much of a worker's standard error is kept for its crash report.
constexpr size_t kKeptWorkerErrorBytes = 64 * 1024;

// Bytes as they arrive from a pipe, handed out a whole line at a time.
class LineBuffer {
public:
    void Append(const char* bytes, size_t count) { pending_.append(bytes, count); }
    // The next complete line without its newline, if one has arrived.
    std::optional<std::string> TakeLine();

private:
    std::string pending_;
    // How much of pending_ is known to hold no newline: a line of megabytes
    // (a preview's image) arrives in many pieces, each searched once.
    size_t scanned_ = 0;
};

// The worker's side: the result line (without its newline) that answers a
// case line. A line that names no case, or a case that throws, is answered
// with a worker violation.
std::string AnswerCaseLine(const std::string& line, const ModuleUnderTest& module);

// The validator's side: the case result a worker's line carries, or nothing
// with `error` saying why the line is not a result.
std::optional<CaseResult> ResultFromWorkerLine(const std::string& line, std::string& error);

// The worker died in the case: `how` names the signal or exit status;
// `errors` is what it wrote to its standard error, where a sanitizer's
// report says what went wrong.
CaseResult CrashedInCase(const std::string& how, const std::string& errors);
// The worker did not answer within the case's time.
CaseResult HungInCase(int timeoutSeconds);
// The worker could not be started or talked to.
CaseResult WorkerFailed(const std::string& why);

}  // namespace kestrow::validate
