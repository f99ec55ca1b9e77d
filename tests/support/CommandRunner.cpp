#include "CommandRunner.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kestrow::test {
namespace {

namespace fs = std::filesystem;

// What every temporary path of a test starts with.
std::string TestPrefix(const ::testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + "_" + test.name() + "_";
}

// Removes the temporary files and folders a test made under its prefix once
// it has ended without failing; a failed test's are kept to be looked at.
class TempCleanup : public ::testing::EmptyTestEventListener {
public:
    // Listening from the first temporary path a test binary asks for on.
    static void Start()
    {
        static const bool started = [] {
            ::testing::UnitTest::GetInstance()->listeners().Append(new TempCleanup);  // gtest owns it
            return true;
        }();
        (void)started;
    }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (test.result()->Failed()) return;
        const std::string prefix = TestPrefix(test);
        if (prefix.find('/') != std::string::npos) return;  // a parameterised test's name: not a plain prefix
        std::error_code error;
        std::vector<fs::path> made;
        for (fs::directory_iterator it(::testing::TempDir(), error), end; !error && it != end; it.increment(error)) {
            if (it->path().filename().string().rfind(prefix, 0) == 0) made.push_back(it->path());
        }
        for (const auto& path : made) fs::remove_all(path, error);
    }
};

}  // namespace

#ifdef _WIN32
const char* const kNoInput = "NUL";

std::string Invocation(const std::string& program) { return Quote(program); }

// The whole line in one more pair of quotes, which cmd.exe removes; the C
// runtime's std::system gives the exit status itself.
int RunShell(const std::string& line) { return std::system(("\"" + line + "\"").c_str()); }
#else
const char* const kNoInput = "/dev/null";

std::string Invocation(const std::string& program) { return "timeout 120 " + Quote(program); }

int RunShell(const std::string& line)
{
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

std::string CommandLine(const std::string& program, const std::vector<std::string>& args)
{
    std::string line = Invocation(program);
    for (const auto& arg : args) line += " " + Quote(arg);
    return line;
}

Outcome RunLine(const std::string& line, const std::string& capture, const std::string& input)
{
    std::string command = line;
    if (!input.empty()) command += " < " + (input == kNoInput ? input : Quote(input));
    command += " > " + Quote(capture + ".out") + " 2> " + Quote(capture + ".err");
    Outcome outcome;
    outcome.exit = RunShell(command);
    outcome.out = ReadFile(capture + ".out");
    outcome.err = ReadFile(capture + ".err");
    std::error_code ignored;
    fs::remove(capture + ".out", ignored);
    fs::remove(capture + ".err", ignored);
    return outcome;
}

Outcome Run(const std::string& program, const std::vector<std::string>& args, const std::string& input)
{
    return RunLine(CommandLine(program, args), TempPath("run"), input);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string TempPath(const std::string& name)
{
    TempCleanup::Start();
    return ::testing::TempDir() + TestPrefix(*::testing::UnitTest::GetInstance()->current_test_info()) + name;
}

std::string WriteTemp(const std::string& name, const std::string& text)
{
    const std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

std::string WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace kestrow::test
