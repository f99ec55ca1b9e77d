// kestrow batch run as a process with the plug-in: a recorded action played
// on folders of real files, each result checked as a file, and nothing lost:
// bad inputs reported and passed over, refused mappings writing nothing, an
// interrupted batch leaving no half-written file and resumed by running it
// again, and inputs replaced only atomically and only when asked.
#include "CommandRunner.h"
#include "ImageFixture.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace kestrow::test {
namespace {

namespace fs = std::filesystem;

// The lines of `text`, without their ends.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The summary: the last line on stderr (a batch that takes a while says
// how far it got before).
std::string Summary(const std::string& err)
{
    const auto lines = LinesOf(err);
    return lines.empty() ? "" : lines.back();
}

// Margins of the action every test plays: top 2, left 1, bottom 3, right 4 pixels.
const char kMargins[] = R"([{"key": "Top ", "type": "doub", "value": 2}, {"key": "Left", "type": "doub", "value": 1},
                           {"key": "Btom", "type": "doub", "value": 3}, {"key": "Rght", "type": "doub", "value": 4}])";

class BatchCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::StartVips();
        folder_ = TempPath("folder");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Write("margins.json", kMargins);
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        fs::create_directories(fs::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    // A small image whose every sample differs, saved under `name`.
    void Image(const std::string& name, int width = 4, int height = 3) const
    {
        fs::create_directories(fs::path(Path(name)).parent_path());
        Numbered(width, height, 3).write_to_file(Path(name).c_str());
    }

    // The command line run in the test's folder (paths are relative to it).
    std::string CommandLine(std::vector<std::string> args) const
    {
        args.insert(args.begin() + 1, {"--module", KESTROW_PLUGIN_MODULE});
        return "cd " + Quote(folder_) + " && " + test::CommandLine(KESTROW_COMMAND, args);
    }

    Outcome Run(const std::vector<std::string>& args) const { return RunLine(CommandLine(args), folder_ + "/"); }

    // Every file under `folder` (relative to it, sorted), hidden ones too.
    std::vector<std::string> FilesUnder(const std::string& folder) const
    {
        // Also while a batch runs: a temporary file may go between listing and looking.
        std::vector<std::string> names;
        std::error_code error;
        for (fs::recursive_directory_iterator it(Path(folder), error), end; !error && it != end; it.increment(error))
            if (std::error_code gone; it->is_regular_file(gone)) names.push_back(fs::relative(it->path(), Path(folder)).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static vips::VImage Load(const std::string& path)
    {
        return vips::VImage::new_from_file(path.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_RANDOM));
    }

    static ino_t Inode(const std::string& path)
    {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_ino;
    }

    std::string folder_;
};

// The JSON lines of a run by their input, and the summary.
struct JsonReport {
    std::map<std::string, nlohmann::json> files;
    nlohmann::json summary;
};

JsonReport ParseReport(const std::string& out)
{
    JsonReport report;
    for (const std::string& line : LinesOf(out)) {
        const nlohmann::json json = nlohmann::json::parse(line);
        if (json.contains("summary"))
            report.summary = json["summary"];
        else
            report.files[json["input"].get<std::string>()] = json;
    }
    return report;
}

TEST_F(BatchCommand, AFolderOfImagesIsFramedAndTheBadFilesAreReportedWhileTheRestGoOn)
{
    Image("in/a.png");
    Image("in/sub dir/été photo.png", 5, 2);
    Image("in/sub dir/deeper/c.jpg", 6, 6);
    // A PNG cut after its header: the header reads, the pixels do not.
    vips::VImage::gaussnoise(64, 64).cast(VIPS_FORMAT_UCHAR).write_to_file(Path("in/broken.png").c_str());
    const std::string whole = ReadFile(Path("in/broken.png"));
    Write("in/broken.png", whole.substr(0, whole.size() / 2));
    Write("in/fake.jpg", "this is text, not a JPEG\n");
    Write("in/notes.txt", "passed over without a word\n");

    const Outcome run = Run({"batch", "--action", "margins.json", "--out", "out", "--json", "in"});
    EXPECT_EQ(run.exit, 1) << run.err;
    // One line for each bad file naming it, and the summary.
    // (The saves run beside the opening of the next files: the failures come in either order.)
    auto lines = LinesOf(run.err);
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[2].rfind("batch: 3 done, 2 failed, 0 skipped in ", 0), 0u) << lines[2];
    std::sort(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(lines[0].rfind("kestrow: in/broken.png: the image is truncated or corrupt", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("kestrow: in/fake.jpg: not an image kestrow reads", 0), 0u) << lines[1];
    EXPECT_EQ(run.err.find("notes.txt"), std::string::npos);

    // Every good file at its own path under out/, nothing for the bad ones.
    EXPECT_EQ(FilesUnder("out"),
              (std::vector<std::string>{"a.png", "sub dir/deeper/c.jpg", "sub dir/été photo.png"}));
    const vips::VImage framed = Load(Path("out/a.png"));
    ASSERT_EQ(framed.width(), 1 + 4 + 4);
    ASSERT_EQ(framed.height(), 2 + 3 + 3);
    const vips::VImage original = Load(Path("in/a.png"));
    for (int y = 0; y < framed.height(); ++y) {
        for (int x = 0; x < framed.width(); ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(PixelAt(framed, x, y), inside ? PixelAt(original, x - 1, y - 2) : std::vector<double>(3, 255.0));
        }
    }
    EXPECT_EQ(Load(Path("out/sub dir/été photo.png")).width(), 10);
    const vips::VImage jpeg = Load(Path("out/sub dir/deeper/c.jpg"));
    EXPECT_EQ(jpeg.get_string("vips-loader"), std::string("jpegload"));
    EXPECT_EQ(jpeg.height(), 11);

    // One JSON line per file and the summary.
    const JsonReport report = ParseReport(run.out);
    ASSERT_EQ(report.files.size(), 5u) << run.out;
    const nlohmann::json& done = report.files.at("in/a.png");
    EXPECT_EQ(done["output"], "out/a.png");
    EXPECT_EQ(done["status"], "done");
    EXPECT_EQ(done["before"]["width"], 4);
    EXPECT_EQ(done["after"]["width"], 9);
    EXPECT_EQ(done["after"]["bytes"], fs::file_size(Path("out/a.png")));
    EXPECT_GE(done["ms"].get<double>(), 0.0);
    EXPECT_EQ(report.files.at("in/sub dir/été photo.png")["status"], "done");
    EXPECT_EQ(report.files.at("in/broken.png")["status"], "failed");
    EXPECT_EQ(report.files.at("in/fake.jpg")["status"], "failed");
    EXPECT_NE(report.files.at("in/fake.jpg")["reason"].get<std::string>().find("not an image"), std::string::npos);
    EXPECT_EQ(report.summary["done"], 3);
    EXPECT_EQ(report.summary["failed"], 2);

    // Run again: the outputs there are skipped, not written again; the bad
    // files fail again.
    const ino_t before = Inode(Path("out/a.png"));
    const Outcome again = Run({"batch", "--action", "margins.json", "--out", "out", "in"});
    EXPECT_EQ(again.exit, 1) << again.err;
    EXPECT_EQ(Summary(again.err).rfind("batch: 0 done, 2 failed, 3 skipped in ", 0), 0u) << again.err;
    EXPECT_EQ(Inode(Path("out/a.png")), before);

    // A file given directly lands by its name; a folder's files by their
    // path under that folder.
    const Outcome parts = Run({"batch", "--action", "margins.json", "--out", "parts", "in/a.png", "in/sub dir"});
    EXPECT_EQ(parts.exit, 0) << parts.err;
    EXPECT_EQ(FilesUnder("parts"), (std::vector<std::string>{"a.png", "deeper/c.jpg", "été photo.png"}));
}

TEST_F(BatchCommand, SuffixAndFormatNameTheResultsAndTheyAreNotReadAgainOnTheNextRun)
{
    Image("in/a.png");
    Image("in/b.jpg");
    Outcome run = Run({"batch", "--action", "margins.json", "--suffix", " framed", "--format", "WEBP", "in"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(FilesUnder("in"), (std::vector<std::string>{"a framed.webp", "a.png", "b framed.webp", "b.jpg"}));
    const vips::VImage webp = Load(Path("in/a framed.webp"));
    EXPECT_EQ(webp.get_string("vips-loader"), std::string("webpload"));
    EXPECT_EQ(webp.width(), 9);

    run = Run({"batch", "--action", "margins.json", "--suffix", " framed", "--format", "webp", "in"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Summary(run.err).rfind("batch: 0 done, 0 failed, 2 skipped", 0), 0u) << run.err;
    EXPECT_EQ(FilesUnder("in").size(), 4u);
}

TEST_F(BatchCommand, MappingsThatWouldLoseDataAreRefusedBeforeAnythingIsWritten)
{
    Image("in/a.png");
    Image("in/a.jpg");
    Image("in/b.png");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--out", "out", "--format", "png", "in"}, "'in/a.jpg' and 'in/a.png' would both be saved as 'out/a.png'"},
        {{"--out", "out", "in", "in/b.png"}, "'in/b.png' and 'in/b.png' are the same file, given twice"},
        {{"--suffix", "", "in/b.png"}, "'in/b.png' would be saved over itself; pass --overwrite to replace inputs"},
        {{"--out", "in", "in/b.png"}, "'in/b.png' would be saved over itself; pass --overwrite to replace inputs"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"batch", "--action", "margins.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.error);
        const Outcome run = Run(args);
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(run.err, "kestrow: " + c.error + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(Path("out")));
        EXPECT_EQ(FilesUnder("in"), (std::vector<std::string>{"a.jpg", "a.png", "b.png"}));
    }
}

TEST_F(BatchCommand, ABadCommandLineIsOneLineAndExitStatusTwo)
{
    Image("in/a.png");
    Write("bad.json", "[{\"key\": \"Top \"}]");
    struct Case {
        std::vector<std::string> args;
        std::string error;  // the start of the one line
    };
    const Case cases[] = {
        {{"--out", "out", "in"}, "kestrow: --action is required"},
        {{"--action", "margins.json", "in"}, "kestrow: give either --out DIR or --suffix TEXT"},
        {{"--action", "margins.json", "--out", "out", "--suffix", "-m", "in"}, "kestrow: --out excludes --suffix"},
        {{"--action", "margins.json", "--out", "out", "--jobs", "0", "in"}, "kestrow: --jobs: Value 0 not in range"},
        {{"--action", "margins.json", "--out", "out", "--jobs", "many", "in"}, "kestrow: --jobs: Value many not in range"},
        {{"--action", "bad.json", "--out", "out", "in"}, "kestrow: bad action file 'bad.json': item 1: no \"type\""},
        {{"--action", "missing.json", "--out", "out", "in"}, "kestrow: cannot read action file 'missing.json'"},
        {{"--action", "margins.json", "--out", "out", "--fill", "sunset", "in"}, "kestrow: unknown fill 'sunset'"},
        {{"--action", "margins.json", "--out", "out", "--format", "gif", "in"}, "kestrow: unknown --format 'gif'"},
        {{"--action", "margins.json", "--out", "out"}, "kestrow: PATH is required"},
        {{"--action", "margins.json", "--out", "out", "in", "nowhere"}, "kestrow: 'nowhere': no such file or folder"},
        {{"--action", "margins.json", "--out", "out", "--quality", "0", "in"}, "kestrow: --quality: Value 0 not in range"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"batch"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.error);
        const Outcome run = Run(args);
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(LinesOf(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(Path("out")));
    }
}

TEST_F(BatchCommand, AnOutputThatCannotBeWrittenFailsThatFileAlone)
{
    Image("in/a.png");
    Image("in/b.png");
    Image("in/sub/c.png");
    fs::create_directories(Path("out/a.png"));      // a folder where a.png would go
    Write("out/sub", "a file where a folder would go");
    const Outcome run = Run({"batch", "--action", "margins.json", "--out", "out", "--json", "in"});
    EXPECT_EQ(run.exit, 1) << run.err;
    const JsonReport report = ParseReport(run.out);
    EXPECT_EQ(report.files.at("in/a.png")["status"], "failed");
    EXPECT_EQ(report.files.at("in/b.png")["status"], "done");
    EXPECT_EQ(report.files.at("in/sub/c.png")["status"], "failed");
    EXPECT_NE(run.err.find("kestrow: in/a.png: 'out/a.png' is in the way: it is no file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kestrow: in/sub/c.png: cannot make the folder 'out/sub'"), std::string::npos) << run.err;
    EXPECT_EQ(FilesUnder("out"), (std::vector<std::string>{"b.png", "sub"}));
}

TEST_F(BatchCommand, AReadOnlyOutputFolderFailsItsFilesAndLeavesItEmpty)
{
    Image("in/b.png");
    fs::create_directories(Path("locked"));
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<std::string> args = {"batch", "--action", "margins.json", "--out", "locked", "in/b.png"};
    std::string line = CommandLine(args);
    // Root writes into read-only folders: the batch runs as nobody then,
    // from copies of the command and the module that nobody can reach
    // wherever the build lies.
    if (geteuid() == 0) {
        fs::create_directories(Path("tools"));
        const std::string command = Path("tools/kestrow"), module = Path("tools/Kestrow.so");
        fs::copy_file(KESTROW_COMMAND, command, fs::copy_options::overwrite_existing);
        fs::copy_file(KESTROW_PLUGIN_MODULE, module, fs::copy_options::overwrite_existing);
        args.insert(args.begin() + 1, {"--module", module});
        line = "cd " + Quote(folder_) + " && setpriv --reuid=65534 --regid=65534 --clear-groups " +
               test::CommandLine(command, args);
    }
    const Outcome locked = RunLine(line, folder_ + "/");
    fs::permissions(Path("locked"), fs::perms::owner_all);
    EXPECT_EQ(locked.exit, 1);
    EXPECT_NE(locked.err.find("kestrow: in/b.png: cannot write locked/b.png"), std::string::npos) << locked.err;
    EXPECT_TRUE(FilesUnder("locked").empty());
}

TEST_F(BatchCommand, ResultsThatCannotBeMadeAsAskedFailAndWriteNothing)
{
    Image("in/a.png");
    // 300000 pixels more than the canvas limit allows.
    Write("huge.json", R"([{"key": "Top ", "type": "doub", "value": 300000}])");
    struct Case {
        std::vector<std::string> args;
        std::string failure;  // the start of the file's line
        std::string mentions;
    };
    const Case cases[] = {
        // A run the editor refuses.
        {{"--action", "huge.json", "--out", "out", "--json", "in"}, "kestrow: in/a.png: the command failed: ",
         "refused"},
        // A transparent margin is never silently flattened into a JPEG.
        {{"--action", "margins.json", "--out", "out", "--fill", "transparent", "--format", "jpg", "--json", "in"},
         "kestrow: in/a.png: cannot save out/a.jpg as JPEG: the image has transparency", "--fill"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"batch"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.failure);
        const Outcome run = Run(args);
        EXPECT_EQ(run.exit, 1);
        const auto lines = LinesOf(run.err);
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0].rfind(c.failure, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
        const nlohmann::json file = ParseReport(run.out).files.at("in/a.png");
        EXPECT_EQ(file["status"], "failed");
        EXPECT_TRUE(file["after"].is_null());
        EXPECT_TRUE(FilesUnder("out").empty());
    }
}

TEST_F(BatchCommand, AnOutFolderInsideTheInputFolderIsNotReadAsInput)
{
    Image("in/a.png");
    Image("in/sub/b.png");
    ASSERT_EQ(Run({"batch", "--action", "margins.json", "--out", "in/framed", "in"}).exit, 0);
    const Outcome again = Run({"batch", "--action", "margins.json", "--out", "in/framed", "in"});
    EXPECT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(Summary(again.err).rfind("batch: 0 done, 0 failed, 2 skipped", 0), 0u) << again.err;
    EXPECT_EQ(FilesUnder("in"), (std::vector<std::string>{"a.png", "framed/a.png", "framed/sub/b.png", "sub/b.png"}));
}

TEST_F(BatchCommand, ImagesBeyondMaxPixelsAreRefusedFromTheirHeader)
{
    Image("in/small.png", 4, 3);
    Image("in/large.png", 40, 30);
    const Outcome run = Run({"batch", "--action", "margins.json", "--out", "out", "--max-pixels", "100", "in"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("kestrow: in/large.png: 40x30 pixels is more than the 100 pixels allowed"), std::string::npos)
        << run.err;
    EXPECT_EQ(FilesUnder("out"), std::vector<std::string>{"small.png"});
}

TEST_F(BatchCommand, OverwriteReplacesOutputsAndInputsWholeByRenaming)
{
    Image("in/a.png");
    ASSERT_EQ(Run({"batch", "--action", "margins.json", "--out", "out", "in"}).exit, 0);
    // An output replaced: a new file (another inode) in place of the old, whole.
    const ino_t output = Inode(Path("out/a.png"));
    Outcome run = Run({"batch", "--action", "margins.json", "--out", "out", "--overwrite", "in"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Summary(run.err).rfind("batch: 1 done, 0 failed, 0 skipped", 0), 0u) << run.err;
    EXPECT_NE(Inode(Path("out/a.png")), output);
    EXPECT_EQ(Load(Path("out/a.png")).width(), 9);

    // The input itself replaced, only with --overwrite.
    const ino_t input = Inode(Path("in/a.png"));
    run = Run({"batch", "--action", "margins.json", "--suffix", "", "--overwrite", "in/a.png"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(Inode(Path("in/a.png")), input);
    EXPECT_EQ(Load(Path("in/a.png")).width(), 9);
    EXPECT_EQ(FilesUnder("in"), std::vector<std::string>{"a.png"});  // no temporary file left
}

TEST_F(BatchCommand, TemporaryFilesAnInterruptedRunLeftAreRemovedAndNeverTakenForOutputs)
{
    Image("in/a.png");
    Write("out/.kestrow-Ab12cd-a.png", "half an image");
    Write("in/.kestrow-Zz99zz-b.png", "half of another");
    const Outcome run = Run({"batch", "--action", "margins.json", "--out", "out", "--json", "in"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(ParseReport(run.out).files.size(), 1u);  // the temporary file in in/ was no input
    EXPECT_EQ(FilesUnder("out"), std::vector<std::string>{"a.png"});
    EXPECT_EQ(Load(Path("out/a.png")).width(), 9);
}

// A batch long enough to stop halfway: large noisy inputs saved as PNG, one
// at a time.
class InterruptedBatch : public BatchCommand {
protected:
    static constexpr int kFiles = 40;

    void MakeInputs() const
    {
        fs::create_directories(Path("in"));
        vips::VImage noise = vips::VImage::gaussnoise(1200, 1200).cast(VIPS_FORMAT_UCHAR);
        noise = noise.bandjoin({noise.rot90(), noise.flip(VIPS_DIRECTION_HORIZONTAL)});
        noise.write_to_file(Path("in/00.jpg").c_str());
        for (int i = 1; i < kFiles; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "in/%02d.jpg", i);
            fs::create_hard_link(Path("in/00.jpg"), Path(name));
        }
    }

    // Starts the batch in the test's folder (kestrow itself, so that signals
    // reach it), with `options` added, its output to the descriptor `output`
    // or else to .out, its errors to .err; the child's id.
    pid_t Start(const std::vector<std::string>& options = {}, int output = -1) const
    {
        std::vector<std::string> args = {KESTROW_COMMAND, "batch", "--module", KESTROW_PLUGIN_MODULE, "--action",
                                         "margins.json", "--out", "out", "--format", "png", "--jobs", "1"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("in");
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const std::string out = Path(".out"), err = Path(".err");
        const pid_t child = fork();
        if (child == 0) {
            const int input = open("/dev/null", O_RDONLY);
            if (output < 0) output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (input < 0 || output < 0 || error < 0 || chdir(folder_.c_str()) != 0) _exit(127);
            dup2(input, 0);
            dup2(output, 1);
            dup2(error, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }

    // Starts the batch, waits for its first output, and sends `signal`;
    // the process's wait status.
    int RunAndStop(int signal) const
    {
        const pid_t child = Start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Finals().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // The files under final names in out/.
    std::vector<std::string> Finals() const
    {
        std::vector<std::string> finals;
        for (const std::string& name : FilesUnder("out"))
            if (name.rfind(".kestrow-", 0) != 0) finals.push_back(name);
        return finals;
    }

    // Every file under a final name is a whole image with the margins.
    void ExpectWholeOutputs(const std::vector<std::string>& finals) const
    {
        for (const std::string& name : finals) {
            SCOPED_TRACE(name);
            const vips::VImage image = vips::VImage::new_from_file(
                Path("out/" + name).c_str(), vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
            EXPECT_EQ(image.width(), 1205);
            EXPECT_NO_THROW((void)image.avg());
        }
    }

    // The batch ended on `signal` (its wait status `status`) between files:
    // the saves under way finished, nothing else began, no temporary file
    // stayed, its summary says so, and running again finishes the rest.
    void ExpectStoppedBetweenFiles(int status, int signal) const
    {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const auto finals = Finals();
        ASSERT_LT(finals.size(), static_cast<size_t>(kFiles)) << "the batch did every file: it never stopped";
        EXPECT_EQ(FilesUnder("out"), finals);
        ExpectWholeOutputs(finals);
        const std::string err = ReadFile(Path(".err"));
        EXPECT_NE(Summary(err).find("batch interrupted: " + std::to_string(finals.size()) + " done, 0 failed, 0 skipped"),
                  std::string::npos)
            << err;
        ExpectResumed(finals.size());
    }

    // Running again finishes the rest and skips what is there.
    void ExpectResumed(size_t there) const
    {
        const Outcome again = Run({"batch", "--action", "margins.json", "--out", "out", "--format", "png", "in"});
        EXPECT_EQ(again.exit, 0) << again.err;
        EXPECT_EQ(Summary(again.err).rfind("batch: " + std::to_string(kFiles - there) + " done, 0 failed, " +
                                      std::to_string(there) + " skipped",
                                  0),
                  0u)
            << again.err;
        const auto finals = Finals();
        EXPECT_EQ(finals.size(), static_cast<size_t>(kFiles));
        EXPECT_EQ(FilesUnder("out"), finals);  // no temporary file either
    }
};

TEST_F(InterruptedBatch, KilledHalfwayLeavesOnlyWholeFilesAndTheNextRunFinishesIt)
{
    MakeInputs();
    const int status = RunAndStop(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const auto finals = Finals();
    ASSERT_LT(finals.size(), static_cast<size_t>(kFiles)) << "the batch ended before it was killed";
    ExpectWholeOutputs(finals);
    ExpectResumed(finals.size());
}

TEST_F(InterruptedBatch, InterruptedStopsBetweenFilesLeavingNoTemporaryFile)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        fs::remove_all(Path("in"));
        fs::remove_all(Path("out"));
        MakeInputs();
        ExpectStoppedBetweenFiles(RunAndStop(signal), signal);
    }
}

// With --json its lines are another program's input: when that reader goes
// away (a server that started the batch was killed) the batch stops between
// files as on Ctrl-C, rather than saving on with nobody told.
TEST_F(InterruptedBatch, AReaderOfItsJsonLinesGoingAwayStopsItBetweenFiles)
{
    MakeInputs();
    int lines[2];
    ASSERT_EQ(pipe2(lines, O_CLOEXEC), 0);
    const pid_t child = Start({"--json"}, lines[1]);
    close(lines[1]);
    char first[64];
    const ssize_t got = read(lines[0], first, sizeof first);  // some of the first file's line
    close(lines[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(got, 0) << "no line came";
    ExpectStoppedBetweenFiles(status, SIGPIPE);
}

}  // namespace
}  // namespace kestrow::test
