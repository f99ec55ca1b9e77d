/*
 * Turns case and result lines into values for both ends of the worker pipe, and builds the results
 * of a worker that crashed, hung or could not be reached. LineBuffer collects bytes as they arrive
 * and hands out whole lines. The worker answers each case line with AnswerCaseLine, and the
 * validator reads the answer back with ResultFromWorkerLine.
 */
#include "validate/WorkerProtocol.h"

#include "validate/CaseResultJson.h"

#include <exception>

namespace kestrow::validate {
namespace {

// The line of a sanitizer's report that says what went wrong, if any.
std::string ReportLine(const std::string& errors)
{
    // Markers are tried in this order, so a "runtime error:" line wins over a "SUMMARY:" line even
    // when the summary comes first in the text.
    for (const char* marker : {"runtime error:", "SUMMARY:", "ERROR:"}) {
        const size_t at = errors.find(marker);
        if (at == std::string::npos) continue;
        const size_t end = errors.find('\n', at);
        // From the marker on: the report stays free of this run's addresses and paths where it can.
        std::string line = errors.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    return {};
}

}  // namespace

std::optional<std::string> LineBuffer::TakeLine()
{
    const size_t newline = pending_.find('\n', scanned_);
    if (newline == std::string::npos) {
        // The whole pending text now holds no newline, so the next call searches only bytes
        // appended after it.
        scanned_ = pending_.size();
        return std::nullopt;
    }
    std::string line = pending_.substr(0, newline);
    pending_.erase(0, newline + 1);
    // The erase moved the unsearched rest to the front, so the search starts over.
    scanned_ = 0;
    return line;
}

std::string AnswerCaseLine(const std::string& line, const ModuleUnderTest& module)
{
    std::string error;
    const auto id = ParseCaseId(line, error);
    CaseResult result;
    if (!id) result.violations.push_back(Violation{"worker", "bad case line: " + error, {}});
    else {
        try {
            result = RunCase(*id, module);
        } catch (const std::exception& caught) {
            result.violations.push_back(Violation{"worker", caught.what(), {}});
        }
    }
    return CaseResultToLine(result);
}

std::optional<CaseResult> ResultFromWorkerLine(const std::string& line, std::string& error)
{
    try {
        return CaseResultFromLine(line);
    } catch (const std::exception& caught) {
        error = caught.what();
        return std::nullopt;
    }
}

CaseResult CrashedInCase(const std::string& how, const std::string& errors)
{
    // For example, how "SIGSEGV" and errors "ERROR: x\n" give "the editor died inside the module
    // (SIGSEGV): ERROR: x".
    std::string what = "the editor died inside the module (" + how + ")";
    const std::string report = ReportLine(errors);
    if (!report.empty()) what += ": " + report;
    CaseResult result;
    // A crash and a hang set faultFired; WorkerFailed leaves it at its default.
    result.faultFired = true;
    result.violations.push_back(Violation{"crash", what, {}});
    return result;
}

CaseResult HungInCase(int timeoutSeconds)
{
    CaseResult result;
    result.faultFired = true;
    result.violations.push_back(
        Violation{"hang", "the module did not return within " + std::to_string(timeoutSeconds) + " seconds", {}});
    return result;
}

CaseResult WorkerFailed(const std::string& why)
{
    CaseResult result;
    result.violations.push_back(Violation{"worker", why, {}});
    return result;
}

}  // namespace kestrow::validate
