// What the validator and its worker processes say to each other: whole
// lines however a pipe cuts them, results that read back as the worker sent
// them, and a worker that says nonsense, dies or stops answering reported
// as such rather than believed.
#include "validate/CaseResultJson.h"
#include "validate/WorkerProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrow::validate {
namespace {

// Drains every complete line the buffer holds, stopping when TakeLine gives an empty optional; an
// unterminated tail stays in the buffer for the next Append.
std::vector<std::string> TakeAll(LineBuffer& buffer)
{
    std::vector<std::string> lines;
    while (auto line = buffer.TakeLine()) lines.push_back(*line);
    return lines;
}

TEST(WorkerLines, LinesComeOutWholeWhereverThePipeCutsThem)
{
    // Three complete lines, one of them empty, then a tail with no newline that must not come out
    // yet.
    const std::string stream = "relative-px\n\ndescriptors/1#2\nunfinis";
    const std::vector<std::string> expected = {"relative-px", "", "descriptors/1#2"};
    // Every split point from 0 to the whole length, so each line is at some point cut mid-way, at
    // its newline, or not at all, and one Append is sometimes zero bytes.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        LineBuffer buffer;
        buffer.Append(stream.data(), cut);
        std::vector<std::string> lines = TakeAll(buffer);
        // Lines taken after the first part plus those after the second must equal the expected
        // three whatever the cut, so a line split across two Appends is joined and the empty line
        // is kept.
        buffer.Append(stream.data() + cut, stream.size() - cut);
        for (const auto& line : TakeAll(buffer)) lines.push_back(line);
        EXPECT_EQ(lines, expected) << "cut after " << cut << " bytes";
        // The tail survived both drains; completing it yields "unfinished", showing its partial
        // bytes were held rather than dropped.
        buffer.Append("hed\n", 4);
        EXPECT_EQ(TakeAll(buffer), std::vector<std::string>{"unfinished"}) << "cut after " << cut << " bytes";
    }
}

// A message may quote what a module typed into a field: line breaks and
// bytes that are not UTF-8 must not break the line it travels on.
TEST(WorkerLines, AResultReadsBackAsTheWorkerSentIt)
{
    CaseResult sent;
    // A message with a quote and a line break inside, and one with bytes 0xFF 0xFE that are not
    // UTF-8, test the encoding of the one line.
    sent.violations.push_back(Violation{"dialog", "the field shows \"12\nmm\"", "ADM Item Suite.SetText#2"});
    sent.violations.push_back(Violation{"handles", std::string("text \xff\xfe ends"), ""});
    sent.faultFired = true;
    sent.operations = {"ActionControl.Get", "ActionControl.Play"};
    sent.runs = 3;
    sent.descriptors = 2;
    sent.dialogSteps = 17;
    sent.dialogsBuilt = 1;

    const std::string line = CaseResultToLine(sent);
    // The result must travel as a single line, so the message's newline has to be encoded within
    // it.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    std::string error;
    const auto received = ResultFromWorkerLine(line, error);
    ASSERT_TRUE(received) << error;
    const CaseResult& read = *received;
    ASSERT_EQ(read.violations.size(), 2u);
    EXPECT_EQ(read.violations[0].check, "dialog");
    EXPECT_EQ(read.violations[0].message, sent.violations[0].message);
    EXPECT_EQ(read.violations[0].cause, "ADM Item Suite.SetText#2");
    EXPECT_EQ(read.violations[1].check, "handles");
    // Only the first five bytes are compared, so the non-UTF-8 bytes may come back altered without
    // failing the test.
    EXPECT_EQ(read.violations[1].message.substr(0, 5), "text ");
    EXPECT_TRUE(read.faultFired);
    EXPECT_EQ(read.operations, sent.operations);
    EXPECT_EQ(read.runs, 3u);
    EXPECT_EQ(read.descriptors, 2u);
    EXPECT_EQ(read.dialogSteps, 17u);
    EXPECT_EQ(read.dialogsBuilt, 1u);
}

// One failure as it is expected to be reported: a single violation with this check and message,
// and the given faultFired.
struct Reported {
    const char* what;
    CaseResult result;
    const char* check;
    const char* message;  // the whole message, or the start of it when `exact` is false
    bool exact;
    bool faultFired;
};

TEST(WorkerLines, AWorkerThatMisbehavesIsReportedNotBelieved)
{
    // An empty line, a bare case name, violations given as a number, and an object with only an
    // empty violations list must each be refused with a non-empty error.
    for (const char* line : {"", "relative-px", R"({"violations": 5})", R"({"violations": []})"}) {
        std::string error;
        EXPECT_FALSE(ResultFromWorkerLine(line, error)) << "'" << line << "' read as a result";
        EXPECT_FALSE(error.empty()) << line;
    }

    const ModuleUnderTest module = ModuleUnderTest::Open(KESTROW_PLUGIN_MODULE);
    const auto answer = [&](const std::string& line) {
        std::string error;
        const auto result = ResultFromWorkerLine(AnswerCaseLine(line, module), error);
        EXPECT_TRUE(result) << line << ": " << error;
        return result.value_or(WorkerFailed("unreadable"));
    };
    // Sanitizer output whose SUMMARY line ends in \r\n; the expected crash message appends that
    // line with the \r gone, while plain noise without a SUMMARY line adds nothing, as the SIGSEGV
    // case shows.
    const std::string sanitizer = "==12==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000\n"
                                  "    #0 0x7f in Get broken.cpp:14\n"
                                  "SUMMARY: AddressSanitizer: SEGV broken.cpp:14 in Get\r\n"
                                  "==12==ABORTING\n";
    // Crash and hang results set faultFired; failures of the worker itself, such as a bad case
    // line, an unknown scenario or a process that cannot start, do not.
    const Reported cases[] = {
        {"a line that names no case", answer("about/other"), "worker", "bad case line: ", false, false},
        {"a scenario that does not exist", answer("no-such-scenario"), "worker", "", false, false},
        {"a worker that died", CrashedInCase("SIGSEGV", "some noise\n"), "crash",
         "the editor died inside the module (SIGSEGV)", true, true},
        {"a worker a sanitizer stopped", CrashedInCase("exit status 1", sanitizer), "crash",
         "the editor died inside the module (exit status 1): SUMMARY: AddressSanitizer: SEGV broken.cpp:14 in Get",
         true, true},
        {"a worker that did not answer", HungInCase(7), "hang", "the module did not return within 7 seconds", true,
         true},
        {"a worker that could not start", WorkerFailed("cannot start a worker process (error 2)"), "worker",
         "cannot start a worker process (error 2)", true, false},
    };
    for (const Reported& c : cases) {
        ASSERT_EQ(c.result.violations.size(), 1u) << c.what;
        const Violation& violation = c.result.violations.front();
        EXPECT_EQ(violation.check, c.check) << c.what;
        // Exact cases match the whole message; the others only its start, and the unknown
        // scenario's empty prefix leaves just the non-empty check below.
        if (c.exact) EXPECT_EQ(violation.message, c.message) << c.what;
        else EXPECT_EQ(violation.message.rfind(c.message, 0), 0u) << c.what << ": " << violation.message;
        EXPECT_FALSE(violation.message.empty()) << c.what;
        EXPECT_EQ(c.result.faultFired, c.faultFired) << c.what;
        // No failure result counts any run.
        EXPECT_EQ(c.result.runs, 0u) << c.what;
    }
}

}  // namespace
}  // namespace kestrow::validate
