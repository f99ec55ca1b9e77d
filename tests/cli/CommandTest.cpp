// The built kestrow command, run as a process: its output, JSON and exit
// status. Runs that need the real plug-in are compiled in when it is built.
#include "CommandRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kestrow::test::kNoInput;
using kestrow::test::Lines;
using kestrow::test::Outcome;
using kestrow::test::Quote;
using kestrow::test::ReadBytes;
using kestrow::test::ReadFile;
using kestrow::test::RunShell;
using kestrow::test::TempPath;
using kestrow::test::WriteBytes;
using kestrow::test::WriteTemp;

// Runs kestrow with `args`, its standard input read from the file `inputPath`.
Outcome KestrowReading(const std::vector<std::string>& args, const std::string& inputPath)
{
    // Builds the command line from the path of the built command and args, and passes RunLine a
    // temporary path named kestrow_run together with the input path. The Outcome it returns
    // carries the exit status, stdout and stderr that every test checks.
    return kestrow::test::RunLine(kestrow::test::CommandLine(KESTROW_COMMAND, args), TempPath("kestrow_run"), inputPath);
}

// Runs kestrow with `args`; `input`, when given, is its standard input.
Outcome Kestrow(const std::vector<std::string>& args, const std::string& input = "")
{
    // An empty input selects kNoInput rather than an empty file, so this helper cannot feed an
    // empty standard input. Any other text is written by WriteTemp to a temporary file named
    // kestrow_stdin, which the command then reads.
    return KestrowReading(args, input.empty() ? std::string(kNoInput) : WriteTemp("kestrow_stdin", input));
}

// Bad command lines and files: exit 2, one line on stderr naming the fault,
// nothing on stdout. The stand-in module keeps these independent of the plug-in.
TEST(KestrowCommand, BadArgumentsAndFilesExitWithTwoAndOneLine)
{
    // The test module is always built, so these cases run whether or not the real plug-in is
    // present.
    const std::string module = KESTROW_TEST_MODULE;
    // The first step of this session is valid and the second gives Top a word, so the expected
    // ':2: ' shows that session errors carry the step's line.
    const std::string badSession = WriteTemp("bad_session", "play Top=1\nplay Top=oops\n");
    struct Case {
        std::vector<std::string> args;
        // The text the single stderr line must contain, usually the offending argument itself, so
        // the message shows which word was wrong.
        const char* named;
    };
    // The cases cover a non-numeric value, an ITEM keyed Width, a hexadecimal document size,
    // --empty together with an ITEM, an unknown option, no subcommand at all, a session whose
    // second step is bad, a missing session file and a session given no file.
    const std::vector<Case> cases = {
        {{"play", "--module", module, "Top=abc"}, "Top=abc"},
        {{"play", "--module", module, "Width=5"}, "Width"},
        {{"play", "--module", module, "--doc", "0x10"}, "0x10"},
        {{"play", "--module", module, "--empty", "Top=1"}, "--empty"},
        {{"play", "--module", module, "--frobnicate"}, "--frobnicate"},
        {{}, "subcommand"},
        {{"session", "--module", module, badSession}, ":2: "},
        {{"session", "--module", module, "/nonexistent/session.txt"}, "/nonexistent/session.txt"},
        {{"session", "--module", module}, "file"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Kestrow(c.args);
        // The arguments are joined with trailing spaces so that a failing expectation names the
        // case it came from.
        std::string shown;
        for (const auto& arg : c.args) shown += arg + " ";
        EXPECT_EQ(outcome.exit, 2) << shown << outcome.err;
        // Exactly one stderr line: the fault must not spill into usage text or a second message.
        EXPECT_EQ(Lines(outcome.err), 1u) << shown << outcome.err;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << shown << outcome.err;
        // An empty stdout shows that no report was started before the refusal.
        EXPECT_TRUE(outcome.out.empty()) << shown << outcome.out;
    }
}

// Every subcommand that loads or reads a module checks the file first: a file
// that is not a module it can use is refused with exit status 2 and one line
// naming the file and what is wrong with it, never a crash or a hang.
TEST(KestrowCommand, BadModuleFilesAreRefusedWithOneLineByEverySubcommand)
{
    // The module's bytes are read whole, so each case below can be a damaged copy of a module that
    // really loads.
    const std::string module = ReadBytes(KESTROW_TEST_MODULE);
    // At more than 4096 bytes, the fixed cuts at 10, 40 and 100 bytes and the cut at half the size
    // all fall inside the file, so each one really truncates it.
    ASSERT_GT(module.size(), 4096u);
#ifndef _WIN32
    // The lambda copies the module and overwrites one byte. at() throws rather than writing past
    // the end if an offset is out of range.
    auto with = [&](size_t at, char byte) {
        std::string changed = module;
        changed.at(at) = byte;
        return changed;
    };
#endif
    struct Case {
        const char* what;
        std::string path;
        const char* reason;  // part of the line
        // Set when the resources subcommand can still read this file; the loop below then skips
        // resources for it.
        bool readable = false;  // its resources can be read
    };
    // These cases apply on every platform. A bare name such as libm.so.6 must not be found through
    // the dynamic loader's search path, so its expected reason is 'no such file or directory'.
    std::vector<Case> cases = {
        {"empty", WriteBytes("empty.so", ""), "the file is empty"},
        {"cut in the identification", WriteBytes("cut10.so", module.substr(0, 10)), "truncated"},
        {"cut in half", WriteBytes("half.so", module.substr(0, module.size() / 2)), "truncated"},
        {"text", WriteBytes("text.so", "hello, this is not a module\n"), "not a module"},
        {"folder", ::testing::TempDir(), "a folder, not a file"},
        {"missing", "/nonexistent/Kestrow.so", "no such file or directory"},
        {"no entry point", KESTROW_NO_ENTRY_MODULE, "does not export PluginMain", true},
        {"a library on the search path, by bare name", "libm.so.6", "no such file or directory"},
    };
#ifdef _WIN32
    // The little-endian offset of the PE signature is read from bytes 0x3c and 0x3d of the DOS
    // header.
    const size_t pe = static_cast<uint8_t>(module.at(0x3c)) | static_cast<uint8_t>(module.at(0x3d)) << 8;
    std::string wide = module, arm = module;
    // The optional header begins 24 bytes after the PE offset: a 4-byte signature, then a 20-byte
    // file header. So +1 is the high byte of its magic.
    wide.at(pe + 24 + 1) = 0x02;  // optional header magic 0x20b: a 64-bit module
    // The machine field follows the 4-byte signature directly and is little-endian, so its low
    // byte comes first.
    arm.at(pe + 4) = '\x64';       // machine 0xAA64
    arm.at(pe + 5) = '\xAA';
    // A file that starts with the ELF magic followed by zeros must be named a Linux module, not
    // just 'not a module'; the MZ case further down mirrors this on other systems.
    cases.insert(cases.end(), {
        {"cut in the headers", WriteBytes("cut40.so", module.substr(0, 40)), "its DOS header ends at byte 64"},
        {"64-bit", WriteBytes("class.so", wide), "a 64-bit module", true},
        {"another machine", WriteBytes("machine.so", arm), "a module for ARM64", true},
        {"Linux module", WriteBytes("linux.so", "\x7F" "ELF" + std::string(200, '\0')), "a Linux module"},
    });
#else
    // with(4, 1) changes the class byte of the ELF identification, and with(18, 40) the low byte
    // of the machine field. Both copies stay full length, which is why resources can still read
    // them. /dev/zero never ends, so it has to be refused by its type rather than by being read.
    cases.insert(cases.end(), {
        {"cut in the header", WriteBytes("cut40.so", module.substr(0, 40)), "its ELF header ends at byte 64"},
        {"cut in the program headers", WriteBytes("cut100.so", module.substr(0, 100)), "its program header table ends"},
        {"last byte missing", WriteBytes("short.so", module.substr(0, module.size() - 1)), "truncated"},
        {"32-bit", WriteBytes("class.so", with(4, 1)), "a 32-bit module", true},
        {"another machine", WriteBytes("machine.so", with(18, 40)), "a module for ARM", true},
        {"Windows module", WriteBytes("windows.8li", "MZ" + std::string(200, '\0')), "a Windows module"},
        {"endless device", "/dev/zero", "a device, not a regular file"},
    });
    // The name is removed first so that mkfifo does not fail on a pipe left by an earlier run.
    // Opening a FIFO that has no writer blocks, so the expected refusal shows the type is checked
    // before the file is opened.
    const std::string fifo = TempPath("fifo.so");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({"named pipe", fifo, "a pipe, not a regular file"});
#endif
    // A copy of the module padded to (64 << 20) + 1 = 67108865 bytes, one past the 64 MiB limit.
    // resize_file extends it without writing the new bytes.
    const std::string huge = WriteBytes("huge.so", module);
    std::filesystem::resize_file(huge, (64u << 20) + 1);
    cases.push_back({"larger than a module may be", huge, "larger than 64 MiB"});

    const std::string session = WriteTemp("session", "play Top=1\n");
    // Every bad file goes through all five subcommands that load or read a module, so a check
    // missing from any one of them fails here.
    for (const auto& c : cases) {
        const std::vector<std::vector<std::string>> commands = {
            {"play", "--module", c.path, "Top=1"},
            {"session", "--module", c.path, session},
            {"about", "--json", "--module", c.path},
            {"resources", "--module", c.path},
            {"validate", "--runs", "1", "--module", c.path},
        };
        for (const auto& args : commands) {
            // Reading resources takes a module built for any machine, or one
            // without an entry point; it says why it cannot read the rest in
            // words of its own.
            const bool reads = args[0] == std::string("resources");
            // For unreadable files resources must still refuse, but in words of its own. That is
            // why the reason is compared only when reads is false.
            if (reads && c.readable) continue;
            const Outcome outcome = Kestrow(args);
            const std::string shown = std::string(c.what) + ": " + args[0];
            EXPECT_EQ(outcome.exit, 2) << shown << "\n" << outcome.err;
            EXPECT_EQ(Lines(outcome.err), 1u) << shown << "\n" << outcome.err;
            // rfind with position 0 tests that stderr starts with 'kestrow: cannot ', without
            // searching the rest of the text.
            EXPECT_EQ(outcome.err.rfind("kestrow: cannot ", 0), 0u) << shown << "\n" << outcome.err;
            if (!reads) {
                EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << shown << "\n" << outcome.err;
            }
            EXPECT_TRUE(outcome.out.empty()) << shown << "\n" << outcome.out;
        }
        // The line names the file, as found from the current folder.
        const Outcome play = Kestrow({"play", "--module", c.path});
        // A path without a slash, such as libm.so.6, must be reported as current_path()/name; a
        // path with a slash is reported as given. This play runs with no ITEM.
        const std::string named = c.path.find('/') == std::string::npos
                                      ? (std::filesystem::current_path() / c.path).string()
                                      : c.path;
        EXPECT_NE(play.err.find(named), std::string::npos) << c.what << "\n" << play.err;
    }
#ifndef _WIN32
    // The pipe is removed so it does not outlive the test.
    std::remove(fifo.c_str());
#endif
    // The 67108865-byte file is removed so it does not stay in the temporary folder.
    std::remove(huge.c_str());
}

// A module named without a folder is the file in the current folder, and the
// report names the file it loaded.
TEST(KestrowCommand, AModuleNamedWithoutAFolderIsTheOneInTheCurrentFolder)
{
    // The folder is emptied and recreated because copy_file, with its default options, fails when
    // the target already exists.
    const std::filesystem::path folder = TempPath("folder");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(KESTROW_TEST_MODULE, folder / "Stand-in.so");
    const std::string base = TempPath("bare");
#ifdef _WIN32
    const char* const cd = "cd /d ";  // to the folder's drive too
#else
    const char* const cd = "cd ";
#endif
    // The command runs through the shell after cd, so --module gets a bare name that must resolve
    // in that folder. stdout and stderr go to files beside base, read back below.
    const int status = RunShell(cd + Quote(folder.string()) + " && " + Quote(KESTROW_COMMAND) +
                                " play --json --module Stand-in.so Wdth=int:5 > " + Quote(base + ".out") + " 2> " +
                                Quote(base + ".err"));
    // A failed cd also gives a non-zero status, because && then skips the command.
    ASSERT_EQ(status, 0) << ReadFile(base + ".err");
    const auto run = nlohmann::json::parse(ReadFile(base + ".out"));
    // The report must name the absolute path the bare name resolved to, not the name as typed.
    EXPECT_EQ(run["module"], (folder / "Stand-in.so").string());
    // The module adds Wdth to the width: the command's default width plus 5 gives 1005.
    EXPECT_EQ(run["document"]["width"], 1005);
    std::filesystem::remove_all(folder);
}

// Every report starts with the module file it loaded: one line in text, the
// "module" field of each run in JSON.
TEST(KestrowCommand, ReportsNameTheModuleFile)
{
    const std::string module = KESTROW_TEST_MODULE;
    const std::string session = WriteTemp("session", "play Top=1\nplay Top=2\n");
    // Every text report must begin with exactly this line.
    const std::string first = "module " + module + "\n";
    const Outcome play = Kestrow({"play", "--module", module, "Top=1"});
    EXPECT_EQ(play.out.rfind(first, 0), 0u) << play.out;
    const Outcome steps = Kestrow({"session", "--module", module, session});
    EXPECT_EQ(steps.out.rfind(first, 0), 0u) << steps.out;
    // Searching from offset 1 skips the first line's own 'module ' at offset 0, so any later match
    // means the line was printed again for the second run.
    EXPECT_EQ(steps.out.find("module ", 1), std::string::npos) << "once for the session\n" << steps.out;
    // In JSON a session is an array with one object per run, and each object carries its own
    // module field.
    const auto runs = nlohmann::json::parse(Kestrow({"session", "--json", "--module", module, session}).out);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) EXPECT_EQ(run["module"], module);
    // play --json reports a single object rather than an array, with the same module field, even
    // when no ITEM is given.
    EXPECT_EQ(nlohmann::json::parse(Kestrow({"play", "--json", "--module", module}).out)["module"], module);
}

TEST(KestrowCommand, SessionReadsStandardInputAndReportsAJsonArray)
{
    // Four steps: a 100x50 document, a run with Wdth 5, a run with no descriptor, and a call with
    // an unknown caller. The document step makes no run, so three runs are reported.
    const Outcome outcome = Kestrow({"session", "--json", "--module", KESTROW_TEST_MODULE, "-"},
                                    "document 100x50\nplay Wdth=int:5\nplay\ncall Other Thing\n");
    EXPECT_EQ(outcome.exit, 1) << "the stand-in refuses an unknown caller";
    // The stand-in carries no terminology: its ITEMs are said to be unchecked, once.
    EXPECT_EQ(outcome.err.rfind("kestrow: warning: ITEMs cannot be checked: ", 0), 0u) << outcome.err;
    // Two stderr lines: the one-time warning about ITEMs, then the failure of the last step.
    EXPECT_EQ(Lines(outcome.err), 2u) << outcome.err;
    // Errors in a session read from standard input name it <stdin>, with the step's line (4 here).
    EXPECT_NE(outcome.err.find("\nkestrow: <stdin>:4: the plug-in returned -30900\n"), std::string::npos) << outcome.err;
    const auto runs = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(runs.size(), 3u);
    // 100 + 5 = 105: the run adds the Wdth it was given to the document's width.
    EXPECT_EQ(runs[0]["document"]["width"], 105);
    EXPECT_EQ(runs[1]["document"]["width"], 115) << "the document carries over; no descriptor adds 10";
    EXPECT_EQ(runs[2]["caller"], "Other");
    // The failed call still appears as a run, with the plug-in's result as a number.
    EXPECT_EQ(runs[2]["result"], -30900);
}

// The stand-in module declares no terminology: ITEMs given to it are said
// to be unchecked once, and refused with --strict; no ITEMs, no word.
TEST(KestrowCommand, ItemsAreSaidUncheckedWithoutATerminologyAndRefusedWhenStrict)
{
    const std::string module = KESTROW_TEST_MODULE;
    // Both runs carry an ITEM, yet the expected line count of 1 shows the warning is said once per
    // session, not once per run.
    const std::string session = WriteTemp("unchecked", "play Top=1\nplay Left=2\n");
    struct Case {
        std::vector<std::string> args;
        int exit;
        size_t lines;
    };
    // Each case gives its exit status and stderr line count. ITEMs warn in one line and run (0).
    // --strict turns that line into a refusal (2). With no ITEMs, or with --empty, there is
    // nothing to check, so --strict stays silent and exits 0.
    const std::vector<Case> cases = {
        {{"play", "--module", module, "Top=1", "Left=2"}, 0, 1},
        {{"play", "--module", module, "--strict", "Top=1"}, 2, 1},
        {{"play", "--module", module, "--strict"}, 0, 0},
        {{"play", "--module", module, "--strict", "--empty"}, 0, 0},
        {{"session", "--module", module, session}, 0, 1},
        {{"session", "--module", module, "--strict", session}, 2, 1},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Kestrow(c.args);
        std::string shown;
        for (const auto& arg : c.args) shown += arg + " ";
        EXPECT_EQ(outcome.exit, c.exit) << shown << outcome.err;
        EXPECT_EQ(Lines(outcome.err), c.lines) << shown << outcome.err;
        if (c.lines == 1) {
            EXPECT_NE(outcome.err.find("ITEMs cannot be checked: "), std::string::npos) << shown << outcome.err;
        }
        // stdout is empty exactly for the refused runs, those that exit 2; every run that went
        // ahead printed its report.
        EXPECT_EQ(outcome.out.empty(), c.exit == 2) << shown << outcome.out;
    }
}


// A sparse file of `size` bytes, written in no time.
std::string SizedTemp(const std::string& name, uintmax_t size)
{
    // WriteTemp makes an empty file and resize_file extends it to size. Where the file system
    // supports sparse files, the added bytes take no disk space and need no write.
    const std::string path = WriteTemp(name, "");
    std::filesystem::resize_file(path, size);
    return path;
}

// Every file the command reads is looked at before it is read and read with
// a limit: a folder, a device, a pipe or a huge file is refused at once, in
// one line with the reason, exit status 2.
TEST(KestrowCommand, InputFilesThatAreNoFilesOrTooLargeAreRefusedAtOnce)
{
    const std::string module = KESTROW_TEST_MODULE;
    const std::string folder = ::testing::TempDir();
    // (16 << 20) + 1 = 16777217 bytes, one past the 16 MiB limit on session and dialog scripts and
    // on standard input.
    const std::string bigScript = SizedTemp("big_script", (16u << 20) + 1);
    // One byte past the 64 MiB limit on modules.
    const std::string bigModule = SizedTemp("big_module", (64u << 20) + 1);
    struct Case {
        std::vector<std::string> args;
        std::string input;  // standard input: a file's path
        std::string said;
    };
    // Session files and --dialog scripts are checked alike: a folder, a file one byte too large, a
    // missing file and an empty name. The last case feeds the oversized file as standard input, to
    // show the limit holds for '-' as well.
    std::vector<Case> cases = {
        {{"session", "--module", module, folder}, kNoInput, "a folder, not a file"},
        {{"session", "--module", module, bigScript}, kNoInput, "larger than 16 MiB"},
        {{"session", "--module", module, folder + "/no-such-file.txt"}, kNoInput, "no such file or directory"},
        {{"session", "--module", module, ""}, kNoInput, "no file name given"},
        {{"play", "--module", module, "--dialog", folder}, kNoInput, "a folder, not a file"},
        {{"play", "--module", module, "--dialog", bigScript}, kNoInput, "larger than 16 MiB"},
        {{"play", "--module", module, "--dialog", ""}, kNoInput, "--dialog: no file name given"},
        {{"session", "--module", module, "-"}, bigScript, "cannot read standard input: larger than 16 MiB"},
    };
#ifndef _WIN32
    // POSIX-only cases use a FIFO and /dev/zero. /dev/zero as standard input never reaches end of
    // file, so the expected 'larger than 16 MiB' shows the limit is kept while reading, not only
    // judged from a file's stated size.
    const std::string fifo = TempPath("fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Windows reads a module's resources through its loader, not as a file.
    const std::vector<Case> special = {
        {{"resources", "--module", folder}, kNoInput, "a folder, not a file"},
        {{"resources", "--module", bigModule}, kNoInput, "larger than 64 MiB"},
        {{"session", "--module", module, "/dev/zero"}, kNoInput, "/dev/zero: a device, not a regular file"},
        {{"session", "--module", module, fifo}, kNoInput, "a pipe, not a regular file (give - to read standard input)"},
        {{"play", "--module", module, "--dialog", "/dev/zero"}, kNoInput, "a device, not a regular file"},
        {{"resources", "--module", "/dev/zero"}, kNoInput, "a device, not a regular file"},
        {{"session", "--module", module, "-"}, "/dev/zero", "cannot read standard input: larger than 16 MiB"},
        {{"play", "--module", module, "--dialog", "-"}, "/dev/zero", "cannot read standard input: larger than 16 MiB"},
    };
    // These cases join the common ones and go through the same loop and checks.
    cases.insert(cases.end(), special.begin(), special.end());
#endif
    for (const auto& c : cases) {
        // Each run is timed. A refusal that came only after a long read of /dev/zero or a huge
        // file would fail the 20-second bound below.
        const auto start = std::chrono::steady_clock::now();
        // KestrowReading is used because each case gives standard input as a file path, such as
        // /dev/zero, rather than as text.
        const Outcome outcome = KestrowReading(c.args, c.input);
        const auto took = std::chrono::steady_clock::now() - start;
        std::string shown;
        for (const auto& arg : c.args) shown += arg + " ";
        EXPECT_EQ(outcome.exit, 2) << shown << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << shown << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << shown << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << shown << outcome.out;
        EXPECT_LT(took, std::chrono::seconds(20)) << shown;
    }
#ifndef _WIN32
    std::remove(fifo.c_str());
#endif
    std::remove(bigScript.c_str());
    std::remove(bigModule.c_str());
}

TEST(KestrowCommand, AByteOrderMarkBeforeTheFirstStepIsSkipped)
{
    // EF BB BF is the UTF-8 byte order mark. The literal is split in two because otherwise the hex
    // escape \xBF would run on into the d of 'document', which is a hex digit.
    const std::string text = "\xEF\xBB\xBF" "document 100x50\nplay Wdth=int:5\n";
    const Outcome fromFile = Kestrow({"session", "--json", "--module", KESTROW_TEST_MODULE, WriteTemp("bom", text)});
    const Outcome fromInput = Kestrow({"session", "--json", "--module", KESTROW_TEST_MODULE, "-"}, text);
    // Both a session file and standard input ('-') must skip the mark.
    for (const Outcome& outcome : {fromFile, fromInput}) {
        ASSERT_EQ(outcome.exit, 0) << outcome.err;
        const auto runs = nlohmann::json::parse(outcome.out);
        ASSERT_EQ(runs.size(), 1u);
        // 100 + 5 = 105, so both the document step behind the mark and the play after it took
        // effect.
        EXPECT_EQ(runs[0]["document"]["width"], 105) << "the document step was read";
    }
}

// Input echoed in an error comes out escaped and, when long, cut: the line
// stays one line, readable, and free of terminal control sequences.
TEST(KestrowCommand, EchoedInputIsEscapedAndLongInputCut)
{
    const std::string module = KESTROW_TEST_MODULE;
    // An escape character followed by 200 letters, so that escaping and cutting apply to the same
    // word.
    const std::string longWord = "\x1B[2J" + std::string(200, 'z');
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    std::vector<Case> cases = {
        {{"session", "--module", module, WriteTemp("steps", "play Top=1\n" + longWord + " 1\n")},
         ":2: unknown step '\\x1B[2J" + std::string(56, 'z') + "...' (expected"},
        {{"play", "--module", module, "--dialog", WriteTemp("dialog", "click\x07 ok\n")},
         ":1: unknown dialog step 'click\\x07'"},
        {{"play", "--module", module, "--dialog", WriteTemp("item", "click \xE9t\xE9\n")},
         "unknown item '\\xE9t\\xE9'"},
    };
#ifndef _WIN32
    // Control characters in arguments (cmd.exe would not pass them on).
    const std::vector<Case> arguments = {
        {{"play", "--module", module, "Top=1\r\n2"}, "bad item 'Top=1\\r\\n2'"},
        {{"play", "--module", module, "--doc", "\x1B]0;title\x07"}, "bad document '\\x1B]0;title\\x07'"},
        {{"play\x1B[1m"}, "unknown subcommand 'play\\x1B[1m'"},
        {{"play", "--module", module, "--\x1B"}, "--\\x1B"},
    };
    // The argument cases join the file cases and go through the same checks.
    cases.insert(cases.end(), arguments.begin(), arguments.end());
#endif
    for (const auto& c : cases) {
        const Outcome outcome = Kestrow(c.args);
        EXPECT_EQ(outcome.exit, 2) << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << c.said << "\n" << outcome.err;
        // Every byte except the final newline must be printable. A byte below 0x20, or DEL (0x7F),
        // would be a raw control character reaching the terminal.
        for (char ch : outcome.err.substr(0, outcome.err.size() - 1))
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == '\x7F') << "raw control character in " << outcome.err;
        // The cut keeps even the 200-letter word within 400 bytes of stderr.
        EXPECT_LT(outcome.err.size(), 400u) << outcome.err;
    }
}

TEST(KestrowCommand, HelpAndVersionPrintAndExitWithZero)
{
    const Outcome help = Kestrow({"help"});
    EXPECT_EQ(help.exit, 0) << help.err;
    // help and --help must print identical text.
    EXPECT_EQ(help.out, Kestrow({"--help"}).out);
    // The overview must mention each of these subcommands.
    for (const char* name : {"play", "session", "about", "resources", "validate", "help"})
        EXPECT_NE(help.out.find(name), std::string::npos) << name << "\n" << help.out;

    const Outcome playHelp = Kestrow({"help", "play"});
    EXPECT_EQ(playHelp.exit, 0) << playHelp.err;
    // 'help play' and 'play --help' must print the same text, and it must document --dialog.
    EXPECT_EQ(playHelp.out, Kestrow({"play", "--help"}).out);
    EXPECT_NE(playHelp.out.find("--dialog"), std::string::npos) << playHelp.out;

    // The session's help lists every step a session file may hold.
    const Outcome sessionHelp = Kestrow({"help", "session"});
    EXPECT_EQ(sessionHelp.exit, 0) << sessionHelp.err;
    // Each step's usage must start a line indented by two spaces. The leading newline keeps a word
    // inside a sentence from matching.
    for (const char* step : {"document W", "play ", "dialog ", "call ", "open FILE", "fill FILL", "save FILE", "undo ", "redo "})
        EXPECT_NE(sessionHelp.out.find("\n  " + std::string(step)), std::string::npos) << step << "\n" << sessionHelp.out;

    const Outcome version = Kestrow({"--version"});
    EXPECT_EQ(version.exit, 0);
    // KESTROW_VERSION is a string macro joined to the literal at compile time, so the whole of
    // stdout must be 'kestrow ', the version and a newline.
    EXPECT_EQ(version.out, "kestrow " KESTROW_VERSION "\n");
}

TEST(KestrowCommand, UnknownSubcommandsNameTheNearestOne)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Near misses name one suggestion. A word with no near match lists every subcommand, including
    // batch and serve, which the help test does not check.
    const std::vector<Case> cases = {
        {{"plya", "Top=1"}, "kestrow: unknown subcommand 'plya'; did you mean 'play'?\n"},
        {{"sesion", "x.txt"}, "kestrow: unknown subcommand 'sesion'; did you mean 'session'?\n"},
        {{"frobnicate"},
         "kestrow: unknown subcommand 'frobnicate'; expected play, session, batch, about, resources, validate, serve, help\n"},
        {{"help", "validat"}, "kestrow: no subcommand is named 'validat'; did you mean 'validate'?\n"},
        {{}, "kestrow: a subcommand is required: play, session, batch, about, resources, validate, serve, help (kestrow help "
             "describes them)\n"},
        {{"--frobnicate", "play"},
         "kestrow: unknown option '--frobnicate'; a subcommand comes first: play, session, batch, about, resources, "
         "validate, serve, help (kestrow help describes them)\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Kestrow(c.args);
        EXPECT_EQ(outcome.exit, 2);
        // The whole of stderr is compared, newline included, so any change to these messages shows
        // up here.
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    }
}

TEST(KestrowCommand, RenderWithoutADialogScriptIsRefused)
{
    // The target is removed first, so a file left from an earlier run cannot pass the check that
    // nothing was drawn.
    const std::string picture = TempPath("never.png");
    std::remove(picture.c_str());
    const Outcome outcome = Kestrow({"play", "--module", KESTROW_TEST_MODULE, "--render", picture, "Top=1"});
    EXPECT_EQ(outcome.exit, 2);
    EXPECT_EQ(outcome.err, "kestrow: --render draws the dialog of a scripted run: give --dialog SCRIPT too\n");
    EXPECT_TRUE(outcome.out.empty()) << "nothing ran";
    // Nothing was drawn: the refusal came before any rendering.
    EXPECT_FALSE(std::ifstream(picture).good()) << "nothing was drawn";

    // An empty --render name is an error of its own, checked here under the about subcommand.
    const Outcome empty = Kestrow({"about", "--module", KESTROW_TEST_MODULE, "--render", ""});
    EXPECT_EQ(empty.exit, 2);
    EXPECT_NE(empty.err.find("--render: no file name given"), std::string::npos) << empty.err;
}

// validate checks its numbers and the names in --case and --scenario before
// it runs anything, and says which names there are.
TEST(KestrowValidate, BadNumbersAndUnknownNamesExitWithTwoAndOneLine)
{
    const std::string module = KESTROW_TEST_MODULE;
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{"--runs", "-1"}, "--runs must be a whole number from 0 to 100000, not '-1'"},
        {{"--runs", "100001"}, "--runs must be a whole number from 0 to 100000"},
        {{"--runs", "1e3"}, "not '1e3'"},
        {{"--runs", ""}, "not ''"},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "0x10"}, "not '0x10'"},
        {{"--seed", "18446744073709551616"}, "--seed must be"},
        {{"--timeout", "0"}, "--timeout must be a whole number from 1 to 3600"},
        {{"--timeout", "86400"}, "--timeout must be"},
        {{"--case", "absolute-mm/fail:Basic.IsEqual#0=-1"}, "with N from 1"},
        {{"--case", "absolute-mm/fail:Basic.IsEqual#1=70000"}, "non-zero 16-bit STATUS"},
        {{"--case", "descriptors/1#-1"}, "expected SEED#INDEX"},
        {{"--scenario", "absolut-mm"}, "no scenario is named 'absolut-mm'; did you mean 'absolute-mm'? (scenarios: load, about, "},
        {{"--case", "dialog-cancle"}, "no scenario is named 'dialog-cancle'; did you mean 'dialog-cancel'?"},
        {{"--case", "about/fail:ActionDescriptr.Make#1=-1"},
         "no suite of operations is named 'ActionDescriptr'; did you mean 'ActionDescriptor'? (expected Basic, "},
        {{"--case", "about/fail:ActionControl.Ply#1=-1"},
         "no operation is named 'ActionControl.Ply'; did you mean 'ActionControl.Play'? (ActionControl has "
         "ActionControl.Get, ActionControl.Play, ActionControl.SuspendHistory)"},
        {{"--case", "about/withhold:ADM Dialog Suit"},
         "the editor offers no suite named 'ADM Dialog Suit'; did you mean 'ADM Dialog Suite'? (suites: "},
    };
    for (const auto& c : cases) {
        // Each case's options come after validate --module, so the module is always given and only
        // the option under test is wrong.
        std::vector<std::string> args = {"validate", "--module", module};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = Kestrow(args);
        EXPECT_EQ(outcome.exit, 2) << c.args.back() << "\n" << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << c.said << "\n" << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    }
}

TEST(KestrowValidate, ListNamesEveryScenarioWithWhatItDoes)
{
    // --list runs without --module, so listing needs no module.
    const Outcome list = Kestrow({"validate", "--list"});
    ASSERT_EQ(list.exit, 0) << list.err;
    const Outcome json = Kestrow({"validate", "--list", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    const auto scenarios = nlohmann::json::parse(json.out);
    ASSERT_GT(scenarios.size(), 30u);
    // Text and JSON list the same scenarios, one line each.
    EXPECT_EQ(Lines(list.out), scenarios.size()) << "one line each";
    for (const auto& scenario : scenarios) {
        const std::string name = scenario["name"];
        const std::string summary = scenario["summary"];
        EXPECT_FALSE(summary.empty()) << name;
        // Prefixing a newline lets the first line match the same pattern as the rest. The space
        // after the name stops one name from matching the start of a longer one.
        const std::string lines = "\n" + list.out;
        const size_t at = lines.find("\n" + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        const size_t end = lines.find('\n', at + 1);
        // The summary must end the scenario's line: end - summary.size() is where it must begin.
        EXPECT_EQ(lines.substr(end - summary.size(), summary.size()), summary) << name;
    }
    EXPECT_NE(list.out.find("dialog-cancel"), std::string::npos);
}

// The stand-in records 'Seen', the number of items handed in: an action
// file hands in its items, and --record writes what the run recorded.
TEST(KestrowCommand, ActionFileIsHandedInAndRecordWritesTheRecording)
{
    // An action file is a JSON array of items, each with key, type and value. Keys are four
    // characters, with padding kept, as in 'Top '.
    const std::string action = WriteTemp("action.json", R"([
      {"key": "Top ", "type": "doub", "value": 20},
      {"key": "Left", "type": "long", "value": 10},
      {"key": "Nm", "type": "TEXT", "value": "three"}])");
    const std::string record = TempPath("record.json");
    std::remove(record.c_str());
    const Outcome outcome = Kestrow({"play", "--json", "--module", KESTROW_TEST_MODULE, "--action", action,
                                     "--record", record});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("kestrow: warning: ITEMs cannot be checked: ", 0), 0u) << outcome.err;
    EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
    const auto run = nlohmann::json::parse(outcome.out);
    // The test module records one long, Seen, equal to the number of items handed in: 3 here.
    EXPECT_EQ(run["recorded"], nlohmann::json::parse(R"([{"key": "Seen", "type": "long", "value": 3}])"));
    // The --record file holds exactly the array the report calls recorded.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(record)), run["recorded"]);

    // An empty action hands in an empty descriptor, as --empty does; nothing to check.
    const Outcome empty = Kestrow({"play", "--json", "--module", KESTROW_TEST_MODULE, "--strict", "--action",
                                   WriteTemp("empty.json", "[]\n")});
    ASSERT_EQ(empty.exit, 0) << empty.err;
    EXPECT_EQ(empty.err, "");
    EXPECT_EQ(nlohmann::json::parse(empty.out)["recorded"][0]["value"], 0);
}

// What makes --action or --record unusable is one line naming the option or
// the file and what is wrong, exit 2, before anything runs.
TEST(KestrowCommand, UnusableActionAndRecordFilesExitWithTwoAndOneLine)
{
    const std::string module = KESTROW_TEST_MODULE;
    const std::string good = WriteTemp("good.json", R"([{"key": "Top ", "type": "doub", "value": 1}])");
    const std::string huge = WriteTemp("huge.json", "");
    // One byte past the 16 MiB limit on action files.
    std::filesystem::resize_file(huge, (16u << 20) + 1);
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const auto file = [](const char* name, const char* text) { return WriteTemp(name, text); };
    // First come option clashes and empty names. Then files that cannot be read: missing, a
    // folder, too large. Then bad content: broken JSON, an object where an array belongs, an item
    // with no type, a number beyond double range, an unknown type, and a long of 4294967296, which
    // is 2^32 and needs 33 bits. Items are counted from 1.
    const std::vector<Case> cases = {
        {{"--action", good, "Top=1"}, "ITEMs and --action together"},
        {{"--action", good, "--empty"}, "--empty and --action together"},
        {{"--action", ""}, "--action needs a file name"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--action", "/nonexistent/a.json"}, "cannot read action file '/nonexistent/a.json': no such file or directory"},
        {{"--action", ::testing::TempDir()}, "a folder, not a file"},
        {{"--action", huge}, "'" + huge + "': larger than 16 MiB"},
        {{"--action", file("broken.json", "[{\"key\": ")}, "broken.json': not JSON: "},
        {{"--action", file("object.json", "{}")}, "object.json': must be an array of items, not an object"},
        {{"--action", file("shape.json", R"([{"key": "Top ", "value": 1}])")}, "shape.json': item 1: no \"type\""},
        {{"--action", file("overflow.json", R"([{"key": "Top ", "type": "doub", "value": -1e400}])")},
         "overflow.json': not JSON: number overflow"},
        {{"--action", file("type.json", R"([{"key": "Top ", "type": "Dbl ", "value": 1}])")},
         "type.json': item 1: unknown item type \"Dbl \""},
        {{"--action", file("wide.json", R"([{"key": "Left", "type": "long", "value": 4294967296}])")},
         "wide.json': item 1: \"value\" does not fit in 32 bits"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"play", "--module", module};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = Kestrow(args);
        EXPECT_EQ(outcome.exit, 2) << c.said << "\n" << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << c.said << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << c.said << "\n" << outcome.err;
        // Every message starts with 'kestrow: ', whatever the fault.
        EXPECT_EQ(outcome.err.rfind("kestrow: ", 0), 0u) << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << c.said << "\n" << outcome.out;
    }
}

// The recording goes to a file beside the target that is renamed into
// place: a write that cannot be made names the system's reason, leaves no
// temporary file and keeps what was at the target.
TEST(KestrowCommand, RecordThatCannotBeWrittenSaysWhyAndLeavesTheFolderAsItWas)
{
    const std::filesystem::path folder = TempPath("folder");
    std::filesystem::remove_all(folder);
    // taken.json is made a folder, so a recording cannot replace it.
    std::filesystem::create_directories(folder / "taken.json");
    // kept.json starts as 'old', and its name must still be there after both failures.
    std::ofstream(folder / "kept.json") << "old";
    struct Case {
        std::string record;
        std::string said;
    };
    // One target lies under a missing folder; the other is a folder.
    const Case cases[] = {
        {(folder / "missing" / "a.json").string(), "a.json': no such folder"},
        {(folder / "taken.json").string(), "taken.json': a folder, not a file"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Kestrow({"play", "--module", KESTROW_TEST_MODULE, "--record", c.record});
        EXPECT_EQ(outcome.exit, 2) << outcome.err;
        // The message names the target as given, then the system's reason after ': '.
        EXPECT_EQ(outcome.err.rfind("kestrow: cannot write '" + c.record + "': ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
        // The run itself succeeded and its report printed first; only the write afterwards failed,
        // which makes the exit status 2.
        EXPECT_NE(outcome.out.find("result 0"), std::string::npos) << "the run's report comes first\n" << outcome.out;
    }
    std::vector<std::string> left;
    // Listing the folder afterwards shows that no temporary file was left beside either target.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kept.json", "taken.json"}));

    // A good write replaces the file whole.
    const std::string kept = (folder / "kept.json").string();
    // A successful write replaces 'old' with the JSON recording, whose first key is Seen.
    ASSERT_EQ(Kestrow({"play", "--module", KESTROW_TEST_MODULE, "--record", kept}).exit, 0);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(kept))[0]["key"], "Seen");
}

#ifdef KESTROW_PLUGIN_MODULE

TEST(KestrowWithPlugin, RelativeMarginsPlayOneEventPerSideAndRecordThem)
{
    // No --module is given, so the plug-in built with the command runs. From 1000x500, Top 20 and
    // Left 10 give two events: height 500 + 20 = 520, anchored at the bottom; then width 1000 + 10
    // = 1010, anchored at the right.
    const Outcome outcome = Kestrow({"play", "--doc", "1000x500", "--json", "Top=20", "Left=int:10"});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
    const auto run = nlohmann::json::parse(outcome.out);
    // Left, given as int:10, is recorded as a double. The units item RlrU is recorded too,
    // although none was given. recordOption 0 and a single history state mark a run that
    // succeeded.
    auto expected = nlohmann::json::parse(R"({
      "module": "",
      "caller": "PS Photoshop", "selector": "Do It", "playOption": 2, "result": 0,
      "events": [
        {"event": "CnvS", "status": 0, "descriptor": [
          {"key": "Hght", "type": "UntF", "unit": "#Pxl", "value": 520},
          {"key": "Vrtc", "type": "enum", "enumType": "VrtL", "value": "Bttm"}]},
        {"event": "CnvS", "status": 0, "descriptor": [
          {"key": "Wdth", "type": "UntF", "unit": "#Pxl", "value": 1010},
          {"key": "Hrzn", "type": "enum", "enumType": "HrzL", "value": "Rght"}]}],
      "recorded": [
        {"key": "Top ", "type": "doub", "value": 20},
        {"key": "Left", "type": "doub", "value": 10},
        {"key": "RlrU", "type": "enum", "enumType": "RlrU", "value": "RrPx"}],
      "recordOption": 0,
      "document": {"width": 1010, "height": 520, "resolution": 72},
      "history": ["Kestrow"],
      "dialogs": [],
      "problems": []
    })");
    // The module built with the command, however the system writes its path.
    EXPECT_TRUE(std::filesystem::equivalent(run["module"].get<std::string>(), KESTROW_PLUGIN_MODULE)) << run["module"];
    // The spelling of the path varies by system, so it is copied from the run before the whole
    // object is compared.
    expected["module"] = run["module"];
    EXPECT_EQ(run, expected) << run.dump(2);
}

TEST(KestrowWithPlugin, HumanOutputShowsEventsSizeHistoryAndRecording)
{
    // At 300 ppi, 12 x 6 inches is 3600 x 1800 pixels. The event states the size in points, 12 x
    // 72 = 864 and 6 x 72 = 432, and plays ADSt:AdCH as HrzL:Cntr and VrtL:Cntr.
    const Outcome outcome = Kestrow({"play", "--doc", "3000x1500@300", "Wdth=12", "Hght=6", "Hrzn=ADSt:AdCH",
                                     "Vrtc=ADSt:AdCH", "RlrU=RlrU:RrIn"});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    for (const char* line : {"event CnvS\n    Wdth=unit:#Rlt:864 Hght=unit:#Rlt:432 Hrzn=HrzL:Cntr Vrtc=VrtL:Cntr",
                             "document 3600 x 1800 pixels at 300 ppi", "history state \"Kestrow\"",
                             "recorded Wdth=12 Hght=6 Hrzn=ADSt:AdCH Vrtc=ADSt:AdCH RlrU=RlrU:RrIn (record option 0)"}) {
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << "\n" << outcome.out;
    }
}

TEST(KestrowWithPlugin, CancelAndRefusalExitWithOneAndSayWhy)
{
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // --play-option 1 makes the plug-in return -128, reported as cancelled. Top=-600 on a
    // 500-pixel document asks for 500 - 600 = -100 pixels, outside 1 to 300000. Wdth=300001 is one
    // pixel over the limit.
    const std::vector<Case> cases = {
        {{"play", "--play-option", "1"}, "kestrow: cancelled (the plug-in returned -128)"},
        {{"play", "--doc", "1000x500", "Top=-600"},
         "kestrow: the command failed: CnvS refused: Hght of -100 pixels is outside 1 to 300000 pixels "
         "(bad value (-1703))"},
        {{"play", "--doc", "10x10", "Wdth=300001", "Hrzn=ADSt:AdLf", "Vrtc=ADSt:AdTp"},
         "kestrow: the command failed: CnvS refused: Wdth of 300001 pixels"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Kestrow(c.args);
        // A refusal by the plug-in exits with 1, unlike the command-line faults above, which exit
        // with 2.
        EXPECT_EQ(outcome.exit, 1) << c.args.back() << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
    }
}

// A refused command reports the plug-in's failure, the document as it was,
// no history state and no recording.
TEST(KestrowWithPlugin, RefusedCommandChangesNothingAndRecordsNothing)
{
    // Top 20 passes as the first event, with status 0. Left -5000 asks for a width of 1000 - 5000
    // = -4000, which the plug-in refuses with -1703.
    const Outcome outcome = Kestrow({"play", "--doc", "1000x500", "--json", "Top=20", "Left=-5000"});
    EXPECT_EQ(outcome.exit, 1) << outcome.err;
    const auto run = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(run["result"], -1703);
    ASSERT_EQ(run["events"].size(), 2u);
    EXPECT_EQ(run["events"][0]["status"], 0);
    EXPECT_EQ(run["events"][1]["status"], -1703);
    // The document is back to 1000 x 500, so the 20 pixels of height the first event added do not
    // stay.
    EXPECT_EQ(run["document"]["width"], 1000);
    EXPECT_EQ(run["document"]["height"], 500);
    EXPECT_EQ(run["history"], nlohmann::json::array());
    // recorded is null rather than an empty array, and recordOption is 1 where the successful run
    // above reports 0.
    EXPECT_TRUE(run["recorded"].is_null()) << run.dump(2);
    EXPECT_EQ(run["recordOption"], 1);
}

// Without a descriptor a run plays again what the last run was given, in
// its job unit, and records the same.
TEST(KestrowWithPlugin, SessionRunWithoutADescriptorRepeatsTheLastCommand)
{
    // At 300 ppi, Wdth=5 inches is 1500 pixels and a descriptor value of 5 x 72 = 360 points. The
    // bare play repeats it in the same unit, so both runs show 360, a width of 1500 and the same
    // recording, whose first value stays 5.
    const Outcome outcome = Kestrow({"session", "--json", "-"}, "document 1000x500@300\n"
                                                              "play Wdth=5 Hrzn=ADSt:AdCH RlrU=RlrU:RrIn\n"
                                                              "play\n");
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    const auto runs = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) {
        ASSERT_EQ(run["events"].size(), 1u) << run.dump(2);
        EXPECT_EQ(run["events"][0]["descriptor"][0]["value"], 360) << "5 inches in points";
        EXPECT_EQ(run["document"]["width"], 1500);
        EXPECT_EQ(run["recorded"], runs[0]["recorded"]);
    }
    EXPECT_EQ(runs[0]["recorded"][0]["value"], 5);
}

TEST(KestrowWithPlugin, SessionKeepsThePluginStateBetweenRuns)
{
    // Top 10 takes the height from 500 to 510. The Do It call, with no descriptor, repeats those
    // margins, making 520. The About call is the third run. The # line and the document step make
    // no run.
    const std::string file = WriteTemp("carry_over", "document 1000x500\n"
                                                     "play Top=10\n"
                                                     "# no descriptor: the margins of the last run are played again\n"
                                                     "call \"PS Photoshop\" \"Do It\"\n"
                                                     "call \"SP Interface\" About\n");
    const Outcome outcome = Kestrow({"session", "--json", file});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    const auto runs = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(runs.size(), 3u);
    // Run 1 is the repeat: one event and a history state of its own.
    EXPECT_EQ(runs[1]["events"].size(), 1u);
    EXPECT_EQ(runs[1]["document"]["height"], 520);
    EXPECT_EQ(runs[1]["history"], nlohmann::json::array({"Kestrow"}));
    EXPECT_EQ(runs[2]["result"], 0);
    ASSERT_EQ(runs[2]["dialogs"].size(), 1u);
    // The About call opens one dialog, which the report identifies by its resource ID.
    EXPECT_EQ(runs[2]["dialogs"][0]["resourceId"], 18000);
}

// The terminology's names play exactly as the codes they name, typed as
// declared ('Left' an integer), without a word on stderr.
TEST(KestrowWithPlugin, TerminologyNamesPlayLikeTheCodesTheyName)
{
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> codes;
    };
    // Each case pairs terminology names, in any letter case, with the codes they stand for. Left
    // and Rght are integers, so left=10 must equal Left=int:10, while left=10.5 stays a double.
    // The last case mixes codes and names.
    const std::vector<Case> cases = {
        {{"top=20", "left=10", "units=mm"}, {"Top=20", "Left=int:10", "RlrU=RlrU:RrMm"}},
        {{"width=500", "horizontal=center", "vertical=bottom"}, {"Wdth=500", "Hrzn=ADSt:AdCH", "Vrtc=ADSt:AdBt"}},
        {{"BOTTOM=-0.5", "Right=int:4", "Units=Inches"}, {"Btom=-0.5", "Rght=int:4", "RlrU=RlrU:RrIn"}},
        {{"left=10.5", "right=7"}, {"Left=10.5", "Rght=int:7"}},
        {{"Hrzn=right", "Hght=100", "Vrtc=AdTp"}, {"Hrzn=ADSt:AdRg", "Hght=100", "Vrtc=ADSt:AdTp"}},
    };
    for (const auto& c : cases) {
        // --strict on both sides, with empty stderr, shows that the names pass the terminology
        // check just as the codes do.
        std::vector<std::string> named = {"play", "--json", "--doc", "1000x500@300", "--strict"};
        std::vector<std::string> coded = named;
        named.insert(named.end(), c.names.begin(), c.names.end());
        coded.insert(coded.end(), c.codes.begin(), c.codes.end());
        const Outcome byName = Kestrow(named);
        const Outcome byCode = Kestrow(coded);
        EXPECT_EQ(byName.exit, 0) << c.names[0] << byName.err;
        EXPECT_EQ(byName.err, "") << c.names[0];
        EXPECT_EQ(byCode.err, "") << c.codes[0];
        // Identical stdout, text report included, means each name was handed in exactly as its
        // code.
        EXPECT_EQ(byName.out, byCode.out) << c.names[0];
        EXPECT_FALSE(nlohmann::json::parse(byName.out)["events"].empty()) << c.names[0] << ": plays something";
    }
}

// What the terminology does not declare is handed in with one warning that
// names the nearest declared key or value; --strict refuses it instead,
// before anything runs. A double under an integer key is no fault.
TEST(KestrowWithPlugin, UndeclaredItemsWarnAndStrictRefusesThem)
{
    struct Case {
        const char* item;
        const char* said;  // empty: nothing to say
    };
    // Each undeclared item is expected to name the nearest declared key or value. Top=int:5 fails
    // because Top is declared a double. The last two cases expect nothing to be said.
    const Case cases[] = {
        {"Btm=5", "item 'Btm=5': the terminology declares no key 'Btm'; did you mean Btom (Bottom)?"},
        {"RlrU=RlrU:RrMn", "item 'RlrU=RlrU:RrMn': 'RrMn' is not a value of 'RlrU'; did you mean RrMm (mm)?"},
        {"Hrzn=ADSt:AdCn", "'AdCn' is not a value of 'ADSt'; did you mean AdCH (center)?"},
        {"Top=int:5", "item 'Top=int:5': Top is declared a double, not an integer"},
        {"Hrzn=HrzL:Cntr", "takes values of 'ADSt', not 'HrzL'; did you mean ADSt:AdCH (center)?"},
        {"Left=10", ""},
        {"Rght=-4.25", ""},
    };
    for (const auto& c : cases) {
        const std::string said = c.said;
        // Without --strict every case still runs and succeeds, warned or not.
        const Outcome warned = Kestrow({"play", "--doc", "1000x500", c.item});
        EXPECT_EQ(warned.exit, 0) << c.item << warned.err;
        EXPECT_NE(warned.out.find("result 0"), std::string::npos) << c.item << warned.out;
        const Outcome strict = Kestrow({"play", "--doc", "1000x500", "--strict", c.item});
        if (said.empty()) {
            EXPECT_EQ(warned.err, "") << c.item;
            EXPECT_EQ(strict.exit, 0) << c.item << strict.err;
            EXPECT_EQ(strict.err, "") << c.item;
            continue;
        }
        EXPECT_EQ(Lines(warned.err), 1u) << c.item << warned.err;
        EXPECT_EQ(warned.err.rfind("kestrow: warning: ", 0), 0u) << c.item << warned.err;
        EXPECT_NE(warned.err.find(said), std::string::npos) << c.item << warned.err;
        // --strict refuses with the same text, exits with 2 and prints no report.
        EXPECT_EQ(strict.exit, 2) << c.item << strict.err;
        EXPECT_EQ(Lines(strict.err), 1u) << c.item << strict.err;
        EXPECT_NE(strict.err.find(said), std::string::npos) << c.item << strict.err;
        EXPECT_EQ(strict.out, "") << c.item;
    }
    // A key that is neither a code nor a name cannot be handed in at all.
    const Outcome refused = Kestrow({"play", "--doc", "1000x500", "Bottm=5"});
    EXPECT_EQ(refused.exit, 2);
    // Bottm matches neither a four-character code nor a declared name, so it is refused with exit
    // status 2 even without --strict.
    EXPECT_EQ(refused.err, "kestrow: bad item 'Bottm=5': 'Bottm' is neither a key nor a name the terminology "
                           "declares; did you mean Btom (Bottom)?\n");
}

TEST(KestrowWithPlugin, SessionChecksPlayLinesAndDialogBlocksTheSameWay)
{
    // The play on the file's second line has an undeclared key and a name; the dialog block on its
    // third line has an undeclared value. The warnings name the file and those lines.
    const std::string file = WriteTemp("checked", "document 1000x500\n"
                                                  "play Btm=5 top=10\n"
                                                  "dialog Hrzn=HrzL:Cntr\n"
                                                  "  type top 5\n"
                                                  "  click ok\n"
                                                  "end\n");
    const Outcome warned = Kestrow({"session", "--json", file});
    ASSERT_EQ(warned.exit, 0) << warned.err;
    EXPECT_EQ(warned.err, "kestrow: warning: " + file + ":2: item 'Btm=5': the terminology declares no key 'Btm'; "
                          "did you mean Btom (Bottom)?\n"
                          "kestrow: warning: " + file + ":3: item 'Hrzn=HrzL:Cntr': Hrzn (Horizontal) takes values "
                          "of 'ADSt', not 'HrzL'; did you mean ADSt:AdCH (center)?\n");
    const auto runs = nlohmann::json::parse(warned.out);
    ASSERT_EQ(runs.size(), 2u);
    // 500 + 10 = 510 from top=10; Btm is handed in but changes nothing. The dialog then types top
    // 5: 510 + 5 = 515.
    EXPECT_EQ(runs[0]["document"]["height"], 510) << "the name top is 'Top '";
    EXPECT_EQ(runs[1]["document"]["height"], 515);

    const Outcome strict = Kestrow({"session", "--strict", file});
    EXPECT_EQ(strict.exit, 2);
    EXPECT_EQ(strict.out, "") << "nothing runs";
    EXPECT_EQ(strict.err, "kestrow: " + file + ":2: item 'Btm=5': the terminology declares no key 'Btm'; "
                          "did you mean Btom (Bottom)? (--strict)\n");
}

// A recording played back with --action plays the same events and records
// the same descriptor again, in either mode and every unit; the plug-in's
// own recording passes its terminology's check even under --strict.
TEST(KestrowWithPlugin, RecordedActionPlaysTheSameEventsAndRecordsTheSame)
{
    struct Case {
        const char* document;
        std::vector<std::string> items;
    };
    // The cases cover both margins and absolute size, several units and several resolutions. Each
    // recording is then replayed with --strict on the same document.
    const std::vector<Case> cases = {
        {"1000x500", {"Top=20", "Left=int:10"}},
        {"1200x800@300", {"top=5", "bottom=2.5", "left=1", "right=3", "units=mm"}},
        {"3000x1500@300", {"width=12", "height=6", "horizontal=center", "vertical=center", "units=inches"}},
        {"1000x500", {"Wdth=50", "Hght=150", "Hrzn=ADSt:AdRg", "Vrtc=ADSt:AdBt", "RlrU=RlrU:RrPr"}},
        {"1200x800@150", {"Wdth=10", "Hrzn=ADSt:AdLf", "RlrU=RlrU:RrCm"}},
        {"1200x800@300", {"Top=3", "Rght=-1.5", "RlrU=RlrU:RrPi"}},
        {"640x480@96", {"Btom=36.25", "Vrtc=ADSt:AdTp", "Hght=400", "RlrU=RlrU:RrPt"}},
    };
    for (const auto& c : cases) {
        // The two paths are reused by every case, so each case overwrites the previous recordings.
        const std::string first = TempPath("first.json");
        const std::string again = TempPath("again.json");
        std::vector<std::string> recording = {"play", "--json", "--doc", c.document, "--record", first};
        recording.insert(recording.end(), c.items.begin(), c.items.end());
        const Outcome recorded = Kestrow(recording);
        ASSERT_EQ(recorded.exit, 0) << c.items[0] << recorded.err;
        const auto original = nlohmann::json::parse(recorded.out);
        ASSERT_FALSE(original["events"].empty()) << c.items[0];
        EXPECT_EQ(nlohmann::json::parse(ReadFile(first)), original["recorded"]) << c.items[0];

        // The replay must pass --strict silently and reproduce the events, the recording and the
        // document. The second recording file must match the first byte for byte.
        const Outcome played = Kestrow({"play", "--json", "--strict", "--doc", c.document, "--action", first,
                                        "--record", again});
        ASSERT_EQ(played.exit, 0) << c.items[0] << played.err;
        EXPECT_EQ(played.err, "") << c.items[0];
        const auto replay = nlohmann::json::parse(played.out);
        EXPECT_EQ(replay["events"], original["events"]) << c.items[0];
        EXPECT_EQ(replay["recorded"], original["recorded"]) << c.items[0];
        EXPECT_EQ(replay["document"], original["document"]) << c.items[0];
        EXPECT_EQ(ReadFile(again), ReadFile(first)) << c.items[0];
    }
}

// What a person did in the dialog, recorded, plays without the dialog to
// the same canvas changes.
TEST(KestrowWithPlugin, DialogRunRecordedPlaysTheSameWithoutTheDialog)
{
    // Two dialog scripts: one switches to absolute size in mm and clicks an anchor; the other sets
    // margins in cm.
    const char* const scripts[] = {
        "click absolute\nchoose absoluteUnits mm\ntype width 95\ntype height 60\nclick anchor9\nclick ok\n",
        "choose relativeUnits cm\ntype top 1\ntype left 0.5\nclick ok\n",
    };
    for (const char* script : scripts) {
        const std::string record = TempPath("dialog.json");
        const Outcome dialog = Kestrow({"play", "--json", "--doc", "1200x800@300", "--dialog", WriteTemp("steps", script),
                                        "--record", record});
        ASSERT_EQ(dialog.exit, 0) << script << dialog.err;
        const auto original = nlohmann::json::parse(dialog.out);
        ASSERT_FALSE(original["events"].empty()) << script;
        // The replay uses the recording alone, with --strict, on the same document, so the
        // dialog's own record must pass the terminology check.
        const Outcome played = Kestrow({"play", "--json", "--strict", "--doc", "1200x800@300", "--action", record});
        ASSERT_EQ(played.exit, 0) << script << played.err;
        const auto replay = nlohmann::json::parse(played.out);
        EXPECT_EQ(replay["playOption"], 2) << "no dialog";
        EXPECT_EQ(replay["dialogs"], nlohmann::json::array());
        EXPECT_EQ(replay["events"], original["events"]) << script;
        EXPECT_EQ(replay["document"], original["document"]) << script;
        EXPECT_EQ(replay["recorded"], original["recorded"]) << script;
    }
}

// A run that records nothing writes no file, leaves what was there, and
// says so in one line after the run's own; its exit status is the run's.
TEST(KestrowWithPlugin, RunThatRecordsNothingWritesNoFile)
{
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // A cancelled run and a refused run both record nothing.
    const std::vector<Case> cases = {
        {{"--play-option", "1"}, "kestrow: cancelled (the plug-in returned -128)\n"},
        {{"--doc", "1000x500", "Top=-600"}, "kestrow: the command failed: "},
    };
    for (const auto& c : cases) {
        // One target already holds 'earlier' and the other does not exist; both must end as they
        // began.
        const std::string record = WriteTemp("kept.json", "earlier");
        const std::string missing = TempPath("never.json");
        std::remove(missing.c_str());
        for (const std::string& target : {record, missing}) {
            std::vector<std::string> args = {"play", "--record", target};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const Outcome outcome = Kestrow(args);
            EXPECT_EQ(outcome.exit, 1) << outcome.err;
            // Two stderr lines: the run's own message first, then the note that the target was not
            // written.
            EXPECT_EQ(Lines(outcome.err), 2u) << outcome.err;
            EXPECT_EQ(outcome.err.rfind(c.said, 0), 0u) << outcome.err;
            EXPECT_NE(outcome.err.find("\nkestrow: the run recorded nothing; '" + target + "' not written\n"),
                      std::string::npos) << outcome.err;
        }
        EXPECT_EQ(ReadFile(record), "earlier");
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
}

// Items of an action file are checked like ITEMs: a warning naming the file,
// the item's place and the nearest declared key, or a refusal with --strict.
TEST(KestrowWithPlugin, ActionFileItemsAreCheckedAgainstTheTerminology)
{
    // Item 1 is declared, item 2 has an undeclared key and item 3 an undeclared unit value. In the
    // file the keys keep their padding ('Btm '), but the messages echo them trimmed, as 'Btm=5'.
    const std::string action = WriteTemp("undeclared.json", R"([
      {"key": "Top ", "type": "doub", "value": 20},
      {"key": "Btm ", "type": "doub", "value": 5},
      {"key": "RlrU", "type": "enum", "enumType": "RlrU", "value": "RrMn"}])");
    const std::string said1 = "kestrow: warning: '" + action + "': item 2 'Btm=5': the terminology declares no key "
                              "'Btm'; did you mean Btom (Bottom)?\n";
    const std::string said2 = "kestrow: warning: '" + action + "': item 3 'RlrU=RlrU:RrMn': 'RrMn' is not a value of "
                              "'RlrU'; did you mean RrMm (mm)?\n";
    const Outcome warned = Kestrow({"play", "--doc", "1000x500", "--action", action});
    EXPECT_EQ(warned.exit, 0) << warned.err;
    // Warnings come in item order, one per undeclared item, and the run still succeeds.
    EXPECT_EQ(warned.err, said1 + said2);
    EXPECT_NE(warned.out.find("result 0"), std::string::npos) << warned.out;

    const Outcome strict = Kestrow({"play", "--doc", "1000x500", "--strict", "--action", action});
    EXPECT_EQ(strict.exit, 2);
    EXPECT_EQ(strict.out, "") << "nothing runs";
    // The strict message is said1 with its 18-character 'kestrow: warning: ' prefix replaced by
    // 'kestrow: ', its newline dropped and ' (--strict)' added. Only the first fault is reported.
    EXPECT_EQ(strict.err, said1.substr(0, said1.size() - 1).replace(0, 18, "kestrow: ") + " (--strict)\n");
}

// In a session, play lines and dialog blocks take --action and --record as
// play does; a recording made in one step plays the same in a later one.
TEST(KestrowWithPlugin, SessionStepsRecordAndPlayActionFiles)
{
    const std::string absolute = TempPath("absolute.json");
    const std::string again = TempPath("again.json");
    const std::string margins = TempPath("margins.json");
    const std::string never = TempPath("never.json");
    // never is removed first, so its absence at the end shows that the cancelled dialog wrote
    // nothing.
    std::remove(never.c_str());
    const std::string file = WriteTemp("session", "document 1000x500@300\n"
                                                  "play --record " + absolute + " width=4 horizontal=center units=inches\n"
                                                  "document 1000x500@300\n"
                                                  "play --action " + absolute + " --record " + again + "\n"
                                                  "document 1000x500@300\n"
                                                  "dialog --record " + margins + "\n"
                                                  "  choose relativeUnits mm\n"
                                                  "  type top 2.5\n"
                                                  "  click ok\n"
                                                  "end\n"
                                                  "document 1000x500@300\n"
                                                  "play --action " + margins + "\n"
                                                  "dialog --record " + never + "\n"
                                                  "end\n");
    // The session runs with --strict, so every replayed recording must also pass the terminology
    // check.
    const Outcome outcome = Kestrow({"session", "--json", "--strict", file});
    EXPECT_EQ(outcome.exit, 1) << "the last dialog is cancelled\n" << outcome.err;
    EXPECT_EQ(outcome.err, "kestrow: " + file + ":13: cancelled (the plug-in returned -128)\n"
                           "kestrow: " + file + ":13: the run recorded nothing; '" + never + "' not written\n");
    const auto runs = nlohmann::json::parse(outcome.out);
    // Five runs: two plays, a dialog, a play and the cancelled dialog. The document steps make no
    // run.
    ASSERT_EQ(runs.size(), 5u);
    ASSERT_FALSE(runs[0]["events"].empty());
    // Run 1 replays run 0's recording, so its events, its document and its own recording file all
    // match.
    EXPECT_EQ(runs[1]["events"], runs[0]["events"]);
    EXPECT_EQ(runs[1]["document"], runs[0]["document"]);
    EXPECT_EQ(ReadFile(again), ReadFile(absolute));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(absolute)), runs[0]["recorded"]);
    ASSERT_FALSE(runs[2]["events"].empty());
    // Run 3 replays the margins the dialog recorded in run 2.
    EXPECT_EQ(runs[3]["events"], runs[2]["events"]);
    EXPECT_EQ(runs[3]["recorded"], runs[2]["recorded"]);
    EXPECT_FALSE(std::filesystem::exists(never));

    // A bad action file stops the session before anything runs.
    const std::string broken = WriteTemp("broken.json", "[{\"key\": \"Top \", \"type\": \"doub\", \"value\": true}]");
    // 'value' true is not a number. The whole file is refused with exit status 2 before the play
    // Top=1 on its first line runs, as the empty stdout shows.
    const std::string bad = WriteTemp("bad", "play Top=1\nplay --action " + broken + "\n");
    const Outcome refused = Kestrow({"session", bad});
    EXPECT_EQ(refused.exit, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "kestrow: " + bad + ":2: bad action file '" + broken +
                               "': item 1: \"value\" must be a number, not a boolean\n");
}

// undo takes back the target document's latest state and redo puts it back;
// a new command drops the states undone, and a failed one keeps them.
TEST(KestrowWithPlugin, SessionUndoAndRedoStepThroughTheTargetsHistory)
{
    // Starting from 1000x500: Top=20 gives 1000x520 and Left=10 gives 1010x520. Two undos go back
    // to 1000x500, and a redo returns to 1000x520. The failed play keeps the undone state, so the
    // next redo reaches 1010x520 and the undo after it 1000x520. Btom=5 gives 1000x525 and drops
    // the undone state, so the next redo fails. Rght=1 then gives 1001x525.
    const std::string file = WriteTemp("history", "document 1000x500\n"
                                                  "play Top=20\n"
                                                  "play Left=10\n"
                                                  "undo\n"
                                                  "undo\n"
                                                  "redo\n"
                                                  "play Top=20 Left=-5000\n"
                                                  "redo\n"
                                                  "undo\n"
                                                  "play Btom=5\n"
                                                  "redo\n"
                                                  "play Rght=1\n");
    const Outcome outcome = Kestrow({"session", file});
    EXPECT_EQ(outcome.exit, 1) << outcome.err;
    EXPECT_EQ(outcome.err, "kestrow: " + file + ":7: the command failed: CnvS refused: Wdth of -4000 pixels is outside 1 "
                           "to 300000 pixels (bad value (-1703))\n"
                           "kestrow: " + file + ":11: nothing to redo in Untitled-1\n");
    // Each undo and redo in order, with the size it leaves.
    std::vector<std::string> steps;
    // Each undo or redo line in the text report is followed by its document line; the two are
    // joined with ' /' for comparison.
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("undo ", 0) == 0 || line.rfind("redo ", 0) == 0) {
            std::string size;
            std::getline(lines, size);
            steps.push_back(line + " /" + size);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "undo \"Kestrow\" /  document 1000 x 520 pixels at 72 ppi",
                         "undo \"Kestrow\" /  document 1000 x 500 pixels at 72 ppi",
                         "redo \"Kestrow\" /  document 1000 x 520 pixels at 72 ppi",
                         "redo \"Kestrow\" /  document 1010 x 520 pixels at 72 ppi",
                         "undo \"Kestrow\" /  document 1000 x 520 pixels at 72 ppi",
                     }))
        << outcome.out;
    // The run after the failed redo still ran, on the document Btom=5 left.
    EXPECT_NE(outcome.out.find("  document 1001 x 525 pixels at 72 ppi\n"), std::string::npos) << outcome.out;

    // In JSON the report holds the runs alone, as without undo and redo.
    const Outcome json = Kestrow({"session", "--json", file});
    // JSON holds only the five runs, in order: Top, Left, the failed play, Btom and Rght.
    EXPECT_EQ(json.exit, 1);
    const auto runs = nlohmann::json::parse(json.out);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[2]["history"], nlohmann::json::array()) << "the failed command adds no state";
    EXPECT_EQ(runs[2]["document"]["height"], 520) << "as the redo before it left it";
    EXPECT_EQ(runs[3]["document"]["height"], 525);
    EXPECT_EQ(runs[3]["document"]["width"], 1000);
    EXPECT_EQ(runs[4]["document"]["width"], 1001);
}

// Nothing to undo or redo fails the step in one line naming its line, and
// the session goes on; a step with words after it is a bad file.
TEST(KestrowWithPlugin, NothingToUndoOrRedoIsOneLineAndTheSessionGoesOn)
{
    struct Case {
        const char* steps;
        int exit;
        const char* said;
    };
    // An undo or redo before any document fails with 'no document is open'; once a document is
    // open, it names Untitled-1 instead. These steps exit with 1 and the session goes on. Words
    // after undo or redo make the file bad: exit 2, before anything runs.
    const Case cases[] = {
        {"undo\ndocument 10x10\nplay Top=1\n", 1, ":1: nothing to undo: no document is open\n"},
        {"redo\ndocument 10x10\nplay Top=1\n", 1, ":1: nothing to redo: no document is open\n"},
        {"document 10x10\nundo\nplay Top=1\n", 1, ":2: nothing to undo in Untitled-1\n"},
        {"document 10x10\nplay Top=1\nredo\n", 1, ":3: nothing to redo in Untitled-1\n"},
        {"document 10x10\nplay Top=1\nundo\nundo\nplay Top=1\n", 1, ":4: nothing to undo in Untitled-1\n"},
        {"document 10x10\nplay Top=1\nundo all\n", 2, ":3: undo takes nothing after it\n"},
        {"document 10x10\nplay Top=1\nredo 2\n", 2, ":3: redo takes nothing after it\n"},
    };
    for (const Case& c : cases) {
        const std::string file = WriteTemp("nothing", c.steps);
        const Outcome outcome = Kestrow({"session", "--json", file});
        EXPECT_EQ(outcome.exit, c.exit) << c.steps;
        EXPECT_EQ(outcome.err, "kestrow: " + file + c.said) << c.steps;
        // A bad file prints no report at all.
        if (c.exit == 2) {
            EXPECT_EQ(outcome.out, "") << c.steps;
            continue;
        }
        // The session went on to its last step.
        const auto runs = nlohmann::json::parse(outcome.out);
        ASSERT_FALSE(runs.empty()) << c.steps;
        // Every session that goes on ends with play Top=1 on a 10x10 document, so its last run
        // reports a height of 10 + 1 = 11.
        EXPECT_EQ(runs.back()["document"]["height"], 11) << c.steps;
    }
}

#endif

}  // namespace
