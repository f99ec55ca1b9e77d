// Writing an output file: the whole file renamed into place, and a clear
// reason when the place cannot take it.
#include "files/OutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using kestrow::files::WriteOutputFile;

class OutputFileWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(::testing::TempDir()) /
                  ("kestrow_output_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Counts every entry in the test folder, so a temporary file left beside the target, or a
    // folder made on the way, changes the count.
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
};

TEST_F(OutputFileWrite, WritesAndReplacesTheWholeFileLeavingNothingElseBehind)
{
    const fs::path target = folder_ / "picture.png";
    // A long first file is followed by a three-byte one holding a NUL, so replacing must shorten
    // the file and keep the bytes after a zero.
    const std::string first(100000, 'a');
    ASSERT_EQ(WriteOutputFile(target.string(), first), "");
    EXPECT_EQ(Read(target), first);

    const std::string second("b\0c", 3);
    ASSERT_EQ(WriteOutputFile(target.string(), second), "");
    EXPECT_EQ(Read(target), second) << "a shorter file replaces a longer one entirely";
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left beside the target";
}

TEST_F(OutputFileWrite, RefusesPlacesThatCannotTakeAFileWithTheReason)
{
    // A regular file, used below as if it were a folder and checked afterwards to be untouched.
    std::ofstream(folder_ / "plain") << "x";
    fs::create_directory(folder_ / "sub");
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "no file name given"},
        {(folder_ / "sub").string(), "a folder, not a file"},
        {(folder_ / "sub").string() + "/", "a folder, not a file"},
        {(folder_ / "missing" / "x.png").string(), "no such folder"},
        {(folder_ / "plain" / "x.png").string(), (folder_ / "plain").string() + " is not a folder"},
#ifndef _WIN32
        {"/dev/null", "not a regular file"},
#endif
    };
    // An empty string means the write succeeded; anything else is the reason text, compared word
    // for word.
    for (const Case& c : cases) EXPECT_EQ(WriteOutputFile(c.path, "bytes"), c.reason) << c.path;
    EXPECT_EQ(Read(folder_ / "plain"), "x");
    // Only `plain` and `sub` are left, so no refused path created a folder or a file.
    EXPECT_EQ(Entries(), 2u) << "nothing was made on the way";
}

#ifndef _WIN32
TEST_F(OutputFileWrite, WritesThroughALinkAndKeepsTheLink)
{
    const fs::path real = folder_ / "real.png";
    const fs::path link = folder_ / "link.png";
    std::ofstream(real) << "old";
    // Renaming a new file onto the link's own path would replace the link with a regular file. The
    // checks show that the link stays and that the file it names gets the bytes.
    fs::create_symlink(real, link);
    ASSERT_EQ(WriteOutputFile(link.string(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
}
#endif

}  // namespace
