// The built kestrow command, run as a process: its output, JSON and exit
// status. Runs that need the real plug-in are compiled in when it is built.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

#ifdef _WIN32
// cmd.exe runs the command line: each argument in double quotes, as the C
// runtime splits them; the whole line in one more pair, which cmd.exe removes.
std::string Quote(const std::string& text)
{
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    return quoted.append(backslashes, '\\') + "\"";
}
const char* const kNoInput = "NUL";
int RunShell(const std::string& line) { return std::system(("\"" + line + "\"").c_str()); }
int ExitCode(int status) { return status; }
#else
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
const char* const kNoInput = "/dev/null";
int RunShell(const std::string& line) { return std::system(line.c_str()); }
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
#endif

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A temporary file of the running test alone: ctest runs tests in parallel.
std::string TempPath(const std::string& name)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + test->test_suite_name() + "_" + test->name() + "_" + name;
}

std::string WriteTemp(const std::string& name, const std::string& text)
{
    const std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

// Runs kestrow with `args`; `input`, when given, is its standard input.
Outcome Kestrow(const std::vector<std::string>& args, const std::string& input = "")
{
    const std::string base = TempPath("kestrow_run");
    std::string command = Quote(KESTROW_COMMAND);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " < " + (input.empty() ? std::string(kNoInput) : Quote(WriteTemp("kestrow_stdin", input)));
    command += " > " + Quote(base + ".out") + " 2> " + Quote(base + ".err");
    Outcome outcome;
    outcome.exit = ExitCode(RunShell(command));
    outcome.out = ReadFile(base + ".out");
    outcome.err = ReadFile(base + ".err");
    return outcome;
}

size_t Lines(const std::string& text)
{
    size_t count = 0;
    for (char c : text) count += c == '\n';
    return count;
}

// Bad command lines and files: exit 2, one line on stderr naming the fault,
// nothing on stdout. The stand-in module keeps these independent of the plug-in.
TEST(KestrowCommand, BadArgumentsAndFilesExitWithTwoAndOneLine)
{
    const std::string module = KESTROW_TEST_MODULE;
    const std::string badSession = WriteTemp("bad_session", "play Top=1\nplay Top=oops\n");
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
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
        std::string shown;
        for (const auto& arg : c.args) shown += arg + " ";
        EXPECT_EQ(outcome.exit, 2) << shown << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << shown << outcome.err;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << shown << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << shown << outcome.out;
    }
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// Every subcommand that loads or reads a module checks the file first: a file
// that is not a module it can use is refused with exit status 2 and one line
// naming the file and what is wrong with it, never a crash or a hang.
TEST(KestrowCommand, BadModuleFilesAreRefusedWithOneLineByEverySubcommand)
{
    const std::string module = ReadBytes(KESTROW_TEST_MODULE);
    ASSERT_GT(module.size(), 4096u);
#ifndef _WIN32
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
        bool readable = false;  // its resources can be read
    };
    std::vector<Case> cases = {
        {"empty", WriteBytes("empty.so", ""), "the file is empty"},
        {"cut in the identification", WriteBytes("cut10.so", module.substr(0, 10)), "truncated"},
        {"cut in half", WriteBytes("half.so", module.substr(0, module.size() / 2)), "truncated"},
        {"text", WriteBytes("text.so", "hello, this is not a module\n"), "not a module"},
        {"folder", ::testing::TempDir(), "names a folder"},
        {"missing", "/nonexistent/Kestrow.so", "No such file"},
        {"no entry point", KESTROW_NO_ENTRY_MODULE, "does not export PluginMain", true},
        {"a library on the search path, by bare name", "libm.so.6", "No such file"},
    };
#ifdef _WIN32
    const size_t pe = static_cast<uint8_t>(module.at(0x3c)) | static_cast<uint8_t>(module.at(0x3d)) << 8;
    std::string wide = module, arm = module;
    wide.at(pe + 24 + 1) = 0x02;  // optional header magic 0x20b: a 64-bit module
    arm.at(pe + 4) = '\x64';       // machine 0xAA64
    arm.at(pe + 5) = '\xAA';
    cases.insert(cases.end(), {
        {"cut in the headers", WriteBytes("cut40.so", module.substr(0, 40)), "its DOS header ends at byte 64"},
        {"64-bit", WriteBytes("class.so", wide), "a 64-bit module", true},
        {"another machine", WriteBytes("machine.so", arm), "a module for ARM64", true},
        {"Linux module", WriteBytes("linux.so", "\x7F" "ELF" + std::string(200, '\0')), "a Linux module"},
    });
#else
    cases.insert(cases.end(), {
        {"cut in the header", WriteBytes("cut40.so", module.substr(0, 40)), "its ELF header ends at byte 64"},
        {"cut in the program headers", WriteBytes("cut100.so", module.substr(0, 100)), "its program header table ends"},
        {"last byte missing", WriteBytes("short.so", module.substr(0, module.size() - 1)), "truncated"},
        {"32-bit", WriteBytes("class.so", with(4, 1)), "a 32-bit module", true},
        {"another machine", WriteBytes("machine.so", with(18, 40)), "a module for ARM", true},
        {"Windows module", WriteBytes("windows.8li", "MZ" + std::string(200, '\0')), "a Windows module"},
        {"endless device", "/dev/zero", "names a character device"},
    });
    const std::string fifo = TempPath("fifo.so");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({"named pipe", fifo, "names a named pipe"});
#endif
    const std::string huge = WriteBytes("huge.so", module);
    std::filesystem::resize_file(huge, (64u << 20) + 1);
    cases.push_back({"larger than a module may be", huge, "more than the 64 MiB"});

    const std::string session = WriteTemp("session", "play Top=1\n");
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
            if (reads && c.readable) continue;
            const Outcome outcome = Kestrow(args);
            const std::string shown = std::string(c.what) + ": " + args[0];
            EXPECT_EQ(outcome.exit, 2) << shown << "\n" << outcome.err;
            EXPECT_EQ(Lines(outcome.err), 1u) << shown << "\n" << outcome.err;
            EXPECT_EQ(outcome.err.rfind("kestrow: cannot ", 0), 0u) << shown << "\n" << outcome.err;
            if (!reads) {
                EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << shown << "\n" << outcome.err;
            }
            EXPECT_TRUE(outcome.out.empty()) << shown << "\n" << outcome.out;
        }
        // The line names the file, as found from the current folder.
        const Outcome play = Kestrow({"play", "--module", c.path});
        const std::string named = c.path.find('/') == std::string::npos
                                      ? (std::filesystem::current_path() / c.path).string()
                                      : c.path;
        EXPECT_NE(play.err.find(named), std::string::npos) << c.what << "\n" << play.err;
    }
#ifndef _WIN32
    std::remove(fifo.c_str());
#endif
    std::remove(huge.c_str());
}

// A module named without a folder is the file in the current folder, and the
// report names the file it loaded.
TEST(KestrowCommand, AModuleNamedWithoutAFolderIsTheOneInTheCurrentFolder)
{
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
    const int status = RunShell(cd + Quote(folder.string()) + " && " + Quote(KESTROW_COMMAND) +
                                " play --json --module Stand-in.so Wdth=int:5 > " + Quote(base + ".out") + " 2> " +
                                Quote(base + ".err"));
    ASSERT_EQ(ExitCode(status), 0) << ReadFile(base + ".err");
    const auto run = nlohmann::json::parse(ReadFile(base + ".out"));
    EXPECT_EQ(run["module"], (folder / "Stand-in.so").string());
    EXPECT_EQ(run["document"]["width"], 1005);
    std::filesystem::remove_all(folder);
}

// Every report starts with the module file it loaded: one line in text, the
// "module" field of each run in JSON.
TEST(KestrowCommand, ReportsNameTheModuleFile)
{
    const std::string module = KESTROW_TEST_MODULE;
    const std::string session = WriteTemp("session", "play Top=1\nplay Top=2\n");
    const std::string first = "module " + module + "\n";
    const Outcome play = Kestrow({"play", "--module", module, "Top=1"});
    EXPECT_EQ(play.out.rfind(first, 0), 0u) << play.out;
    const Outcome steps = Kestrow({"session", "--module", module, session});
    EXPECT_EQ(steps.out.rfind(first, 0), 0u) << steps.out;
    EXPECT_EQ(steps.out.find("module ", 1), std::string::npos) << "once for the session\n" << steps.out;
    const auto runs = nlohmann::json::parse(Kestrow({"session", "--json", "--module", module, session}).out);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) EXPECT_EQ(run["module"], module);
    EXPECT_EQ(nlohmann::json::parse(Kestrow({"play", "--json", "--module", module}).out)["module"], module);
}

TEST(KestrowCommand, SessionReadsStandardInputAndReportsAJsonArray)
{
    const Outcome outcome = Kestrow({"session", "--json", "--module", KESTROW_TEST_MODULE, "-"},
                                    "document 100x50\nplay Wdth=int:5\nplay\ncall Other Thing\n");
    EXPECT_EQ(outcome.exit, 1) << "the stand-in refuses an unknown caller";
    EXPECT_EQ(outcome.err, "kestrow: <stdin>:4: the plug-in returned -30900\n");
    const auto runs = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]["document"]["width"], 105);
    EXPECT_EQ(runs[1]["document"]["width"], 115) << "the document carries over; no descriptor adds 10";
    EXPECT_EQ(runs[2]["caller"], "Other");
    EXPECT_EQ(runs[2]["result"], -30900);
}

#ifdef KESTROW_PLUGIN_MODULE

TEST(KestrowWithPlugin, RelativeMarginsPlayOneEventPerSideAndRecordThem)
{
    const Outcome outcome = Kestrow({"play", "--doc", "1000x500", "--json", "Top=20", "Left=int:10"});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
    const auto run = nlohmann::json::parse(outcome.out);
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
    expected["module"] = run["module"];
    EXPECT_EQ(run, expected) << run.dump(2);
}

TEST(KestrowWithPlugin, HumanOutputShowsEventsSizeHistoryAndRecording)
{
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
    const std::vector<Case> cases = {
        {{"play", "--play-option", "1"}, "cancelled"},
        {{"play", "--doc", "1000x500", "Top=-600"}, "CnvS refused"},
        {{"play", "--doc", "10x10", "Wdth=300001", "Hrzn=ADSt:AdLf", "Vrtc=ADSt:AdTp"}, "CnvS refused"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Kestrow(c.args);
        EXPECT_EQ(outcome.exit, 1) << c.args.back() << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
    }
}

TEST(KestrowWithPlugin, SessionKeepsThePluginStateBetweenRuns)
{
    const std::string file = WriteTemp("carry_over", "document 1000x500\n"
                                                     "play Top=10\n"
                                                     "# no descriptor: the margins of the last run are played again\n"
                                                     "call \"PS Photoshop\" \"Do It\"\n"
                                                     "call \"SP Interface\" About\n");
    const Outcome outcome = Kestrow({"session", "--json", file});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    const auto runs = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1]["events"].size(), 1u);
    EXPECT_EQ(runs[1]["document"]["height"], 520);
    EXPECT_EQ(runs[1]["history"], nlohmann::json::array({"Kestrow"}));
    EXPECT_EQ(runs[2]["result"], 0);
    ASSERT_EQ(runs[2]["dialogs"].size(), 1u);
    EXPECT_EQ(runs[2]["dialogs"][0]["resourceId"], 18000);
}

#endif

}  // namespace
