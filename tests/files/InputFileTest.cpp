// Reading an input file: regular files up to the limit; folders, devices,
// pipes and larger files refused at once with the reason.
#include "files/InputFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using kestrow::files::InputFile;
using kestrow::files::InputFileProblem;
using kestrow::files::ReadInputFile;

class InputFileRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(::testing::TempDir()) /
                  ("kestrow_input_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // A file of `size` bytes without writing them: sparse where the system allows.
    std::string Sized(const std::string& name, uintmax_t size)
    {
        const std::string path = Write(name, "");
        fs::resize_file(path, size);
        return path;
    }

    fs::path folder_;
};

TEST_F(InputFileRead, ReadsRegularFilesWholeUpToTheLimit)
{
    const std::string bytes("a\0b\r\n\xEF\xBB\xBF", 8);
    const InputFile small = ReadInputFile(Write("bytes", bytes), 100);
    ASSERT_TRUE(small.bytes) << small.error;
    EXPECT_EQ(*small.bytes, bytes) << "bytes are read as they are, none dropped or translated";

    const InputFile empty = ReadInputFile(Write("empty", ""), 100);
    ASSERT_TRUE(empty.bytes) << empty.error;
    EXPECT_TRUE(empty.bytes->empty());

    EXPECT_EQ(InputFileProblem(Write("regular", "x")), "");

    const InputFile exact = ReadInputFile(Sized("exact", 4096), 4096);
    ASSERT_TRUE(exact.bytes) << exact.error;
    EXPECT_EQ(exact.bytes->size(), 4096u);
}

TEST_F(InputFileRead, RefusesWhatIsNoRegularFileOrTooLargeWithTheReason)
{
    struct Case {
        std::string path;
        size_t limit;
        const char* reason;
    };
    std::vector<Case> cases = {
        {folder_.string(), 100, "a folder, not a file"},
        {(folder_ / "missing.txt").string(), 100, "no such file or directory"},
        {"", 100, "no file name given"},
        {Sized("one-over", 4097), 4096, "larger than 4096 bytes"},
        {Sized("big", 17 * kestrow::files::kMebibyte), kestrow::files::kScriptLimit, "larger than 16 MiB"},
    };
#ifndef _WIN32
    cases.push_back({"/dev/zero", kestrow::files::kScriptLimit, "a device, not a regular file"});
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to it: opening it would wait for ever.
    cases.push_back({fifo, 100, "a pipe, not a regular file (give - to read standard input)"});
#endif
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const InputFile file = ReadInputFile(c.path, c.limit);
        EXPECT_FALSE(file.bytes) << c.path;
        EXPECT_EQ(file.error, c.reason) << c.path;
        // Looked at without reading it, as images are, a file of any size is
        // one to read; anything else is refused in the same words, but for
        // the hint to read standard input instead, which images cannot.
        std::string looked = c.reason;
        if (looked.rfind("larger than", 0) == 0) looked.clear();
        if (const size_t hint = looked.find(" (give - "); hint != std::string::npos) looked.resize(hint);
        EXPECT_EQ(InputFileProblem(c.path), looked) << c.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.path;
    }
}

TEST(InputFileLimit, SaysTheLimitInMebibytesWhenItIsWhole)
{
    EXPECT_EQ(kestrow::files::LimitText(16 * kestrow::files::kMebibyte), "16 MiB");
    EXPECT_EQ(kestrow::files::LimitText(1000), "1000 bytes");
}

}  // namespace
