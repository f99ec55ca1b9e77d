// Which files a batch reads and where each result goes: the walk's order
// and choice of files, the output names, and the mappings refused before
// anything is written.
#include "BatchPlan.h"
#include "CommandRunner.h"
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestrow::cli {
namespace {

namespace fs = std::filesystem;

// A fixture that gives each test an empty folder of its own as the working directory, so the
// relative paths the tests pass to PlanBatch and the paths they expect back are spelled the same
// way.
class BatchPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = test::TempPath("folder");
        // Clears whatever an earlier run of the same test left behind, so a stale file cannot turn
        // up in a walk and change the expected lists.
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);  // the plans name paths as the user typed them
    }
    // Leaves root_ before the next SetUp removes and recreates that folder.
    void TearDown() override { fs::current_path(::testing::TempDir()); }

    // Makes an image-named file whose contents are never decoded here; the plan goes by names.
    static void Touch(const std::string& path)
    {
        const fs::path file(path);
        // An ofstream does not create missing folders, so nested names like "in/sub/deep/c.webp"
        // need their parents made first; a bare name has no parent to make.
        if (file.has_parent_path()) fs::create_directories(file.parent_path());
        std::ofstream(path) << "x";
    }

    // Projects the plan onto one field, so the whole order is compared in a single EXPECT_EQ and a
    // failure prints both lists.
    static std::vector<std::string> Inputs(const std::vector<BatchFile>& files)
    {
        std::vector<std::string> inputs;
        for (const auto& file : files) inputs.push_back(file.input);
        return inputs;
    }

    static std::vector<std::string> Outputs(const std::vector<BatchFile>& files)
    {
        std::vector<std::string> outputs;
        for (const auto& file : files) outputs.push_back(file.output);
        return outputs;
    }

    // The one line a refused plan says.
    static std::string Refusal(const std::vector<std::string>& paths, const BatchPlanOptions& options)
    {
        // Only UsageError is caught: any other exception still fails the test.
        try {
            PlanBatch(paths, options);
        } catch (const UsageError& error) {
            return error.what();
        }
        // An accepted plan returns this text instead, so a case that should have been refused
        // fails as a readable mismatch.
        return "(accepted)";
    }

    // Options that send results into `folder`, keeping their path under the argument; no suffix is
    // set.
    static BatchPlanOptions Out(const std::string& folder, const std::string& format = "")
    {
        BatchPlanOptions options;
        options.out = folder;
        options.format = format;
        return options;
    }

    // Options that save results beside their inputs, with `suffix` added to the name; no out
    // folder is set.
    static BatchPlanOptions Suffix(const std::string& suffix, const std::string& format = "")
    {
        BatchPlanOptions options;
        options.suffix = suffix;
        options.format = format;
        return options;
    }

    std::string root_;
};

// The walk keeps files by extension regardless of case (A.JPG, x.Heic), drops notes.txt, README
// and the .kestrow- temporary, and descends into sub and sub/deep.
TEST_F(BatchPlanTest, FoldersAreWalkedInSortedOrderTakingImagesByTheirExtension)
{
    for (const char* name : {"in/b.png", "in/A.JPG", "in/sub/z.tiff", "in/sub/deep/c.webp", "in/a b ü.jpeg",
                             "in/notes.txt", "in/README", "in/sub/x.Heic", "in/.kestrow-Ab12cd-b.png", "in/y.gif"})
        Touch(name);
    const auto files = PlanBatch({"in"}, Out("out"));
    // Byte order: upper case before lower, and a folder where its name sorts.
    EXPECT_EQ(Inputs(files), (std::vector<std::string>{"in/A.JPG", "in/a b ü.jpeg", "in/b.png", "in/sub/deep/c.webp",
                                                       "in/sub/x.Heic", "in/sub/z.tiff", "in/y.gif"}));
    // Extensions are kept as typed, but the HEIC and GIF inputs come out as .png, matching the
    // OutputName case for formats that are read but not written.
    EXPECT_EQ(Outputs(files), (std::vector<std::string>{"out/A.JPG", "out/a b ü.jpeg", "out/b.png", "out/sub/deep/c.webp",
                                                        "out/sub/x.png", "out/sub/z.tiff", "out/y.png"}));
}

// A folder argument keeps the part of each path below it, and a file argument keeps only its own
// name.
TEST_F(BatchPlanTest, OutputsKeepThePathUnderTheirArgumentAndFilesGivenDirectlyLandByName)
{
    Touch("photos/2024/a.png");
    Touch("loose/deeper/b.jpg");
    // The trailing slash on "framed/" gives no doubled separator, and loose/deeper is dropped for
    // the file named directly.
    const auto files = PlanBatch({"photos", "loose/deeper/b.jpg"}, Out("framed/"));
    EXPECT_EQ(Outputs(files), (std::vector<std::string>{"framed/2024/a.png", "framed/b.jpg"}));

    // With a suffix and format "webp", both results stay in their inputs' folders with the suffix
    // before a new .webp extension.
    const auto beside = PlanBatch({"photos", "loose/deeper/b.jpg"}, Suffix("-framed", "webp"));
    EXPECT_EQ(Outputs(beside), (std::vector<std::string>{"photos/2024/a-framed.webp", "loose/deeper/b-framed.webp"}));
}

TEST_F(BatchPlanTest, OutputNames)
{
    struct Case {
        const char* name;
        const char* format;
        const char* suffix;
        const char* output;
    };
    // The suffix goes before the last dot only, so "a.b.tiff" becomes "a.b_x.tiff"; a format
    // replaces the extension whatever its case; the folder in "sub/a.gif" is not part of the name
    // returned.
    const Case cases[] = {
        {"a.jpg", "", "", "a.jpg"},
        {"a.jpg", "", "-m", "a-m.jpg"},
        {"a.JPG", "png", "", "a.png"},
        {"a.b.tiff", "", "_x", "a.b_x.tiff"},
        {"sub/a.gif", "", "", "a.png"},  // formats kestrow reads but does not write become PNG
        {"a.heic", "jpg", " copy", "a copy.jpg"},
        {"été.webp", "", "", "été.webp"},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputName(c.name, c.format, c.suffix), c.output);
    }
}

TEST_F(BatchPlanTest, InputsThatWouldShareAnOutputAreRefusedNamingBoth)
{
    Touch("in/a.png");
    Touch("in/a.jpg");
    Touch("in/b.png");
    struct Case {
        std::vector<std::string> paths;
        BatchPlanOptions options;
        std::string refusal;
    };
    // Collisions are named in sorted order: with format png, a.jpg (sorted first) and a.png both
    // map to a.png. A file found both by the walk and directly is refused, and "./in/" is caught
    // as the same folder while each spelling is kept in the message. An empty suffix, or --out
    // pointing at the input's own folder, maps a file onto itself.
    const Case cases[] = {
        {{"in"}, Out("out", "png"), "'in/a.jpg' and 'in/a.png' would both be saved as 'out/a.png'"},
        {{"in", "in/b.png"}, Out("out"), "'in/b.png' and 'in/b.png' are the same file, given twice"},
        {{"in", "./in/"}, Suffix("-m"), "'in/a.jpg' and './in/a.jpg' are the same file, given twice"},
        {{"in"}, Suffix("", "png"), "'in/a.jpg' and 'in/a.png' would both be saved as 'in/a.png'"},
        {{"in/b.png"}, Suffix(""), "'in/b.png' would be saved over itself; pass --overwrite to replace inputs"},
        {{"in/b.png"}, Out("in"), "'in/b.png' would be saved over itself; pass --overwrite to replace inputs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(Refusal(c.paths, c.options), c.refusal);
    }
    // Saving over the input is what --overwrite asks for.
    BatchPlanOptions overwrite = Suffix("");
    // The same plan as the fifth refusal case, now accepted, with the input as its own output.
    overwrite.overwrite = true;
    EXPECT_EQ(Outputs(PlanBatch({"in/b.png"}, overwrite)), (std::vector<std::string>{"in/b.png"}));
}

TEST_F(BatchPlanTest, PathsThatCannotBeReadAreRefused)
{
    Touch("in/notes.txt");
    // A path that does not exist is refused.
    EXPECT_EQ(Refusal({"missing"}, Out("out")), "'missing': no such file or folder");
    // A file named directly must have an image extension; the message lists the accepted ones.
    EXPECT_EQ(Refusal({"in/notes.txt"}, Out("out")),
              "'in/notes.txt' is not an image by its name (png, jpg, jpeg, tif, tiff, webp, gif, heif, heic)");
}

TEST_F(BatchPlanTest, AnEarlierRunsResultsAreNotReadAgain)
{
    // --out inside the folder walked: not read.
    Touch("in/a.png");
    Touch("in/out/a.png");
    Touch("in/out/deeper/b.png");
    // With --out at in/out, nothing under in/out is taken, at any depth, even files named like
    // planned outputs.
    EXPECT_EQ(Inputs(PlanBatch({"in"}, Out("in/out"))), (std::vector<std::string>{"in/a.png"}));

    // Results beside their inputs: not read, while an image that only looks
    // like one (no input of that name) is.
    Touch("side/a.png");
    Touch("side/a-m.png");
    Touch("side/lonely-m.png");
    // side/a-m.png is what a.png would become with "-m", so it is skipped; lonely-m.png has no
    // input "lonely.png" behind it and is read.
    EXPECT_EQ(Inputs(PlanBatch({"side"}, Suffix("-m"))), (std::vector<std::string>{"side/a.png", "side/lonely-m.png"}));
}

TEST_F(BatchPlanTest, OnlyTheTemporaryFilesOfPlannedOutputsAreLeftovers)
{
    Touch("in/a.png");
    Touch("in/sub/b.png");
    Touch("out/.kestrow-Ab12cd-a.png");      // an interrupted save of out/a.png
    Touch("out/sub/.kestrow-XyZ789-b.png");  // and of out/sub/b.png
    Touch("out/.kestrow-Ab12cd-other.png");  // not this batch's
    Touch("out/.kestrow-short-a.png");       // not such a name
    Touch("out/a.png");
    // out/a.png exists as a finished result and is not among the leftovers; only .kestrow- names
    // whose part after the second dash is a planned output's name in that output's folder are.
    const auto files = PlanBatch({"in"}, Out("out"));
    EXPECT_EQ(LeftoverTemporaries(files),
              (std::vector<std::string>{"out/.kestrow-Ab12cd-a.png", "out/sub/.kestrow-XyZ789-b.png"}));
}

}  // namespace
}  // namespace kestrow::cli
