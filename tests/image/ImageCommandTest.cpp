// kestrow play --open ... --save ... run as a process with the plug-in:
// margins on real files, resolution and orientation from the file, metadata
// kept, and nothing lost: bad inputs refused, outputs never half-written and
// never replaced without --overwrite.
#include "ImageFixture.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>

namespace kestrow::test {
namespace {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Each test works in a folder of its own: ctest runs tests in parallel.
class ImageCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::StartVips();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = ::testing::TempDir() + "kestrow-images-" + test->name();
        std::system(("rm -rf " + Quote(folder_) + " && mkdir -p " + Quote(folder_)).c_str());
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    Outcome Run(std::vector<std::string> args) const
    {
        std::string command = Quote(KESTROW_COMMAND);
        args.insert(args.begin() + 1, {"--module", KESTROW_PLUGIN_MODULE});
        for (const auto& arg : args) command += " " + Quote(arg);
        command += " < /dev/null > " + Quote(folder_ + "/.out") + " 2> " + Quote(folder_ + "/.err");
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadFile(folder_ + "/.out");
        outcome.err = ReadFile(folder_ + "/.err");
        return outcome;
    }

    // The names in the folder, but for the captured output.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder_.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != ".." && name != ".out" && name != ".err") names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static vips::VImage Load(const std::string& path)
    {
        return vips::VImage::new_from_file(path.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_RANDOM));
    }

    std::string folder_;
};

TEST_F(ImageCommand, MarginsInPixelsMatchVipsEmbedExactly)
{
    const std::string input = Path("photo.png");
    Numbered(7, 5, 3).write_to_file(input.c_str());
    struct Case {
        const char* fill;
        const char* extend;  // the same fill in the words of vips embed
    };
    const Case cases[] = {
        {"#102030", "--extend background --background '16 32 48'"},
        {"edge", "--extend copy"},
        {"mirror", "--extend mirror"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        const std::string framed = Path(std::string("framed-") + c.fill + ".png");
        const Outcome run = Run({"play", "--open", input, "--save", framed, "--fill", c.fill, "Top=3", "Left=1",
                                 "Btom=2", "Rght=4"});
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.err, "");

        // The same margins through the vips command: 1 + 7 + 4 wide, 3 + 5 + 2 high.
        const std::string reference = Path(std::string("reference-") + c.fill + ".png");
        const std::string line =
            Quote(KESTROW_VIPS_TOOL) + " embed " + Quote(input) + " " + Quote(reference) + " 1 3 12 10 " + c.extend;
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
        const vips::VImage saved = Load(framed);
        ASSERT_EQ(saved.width(), 12);
        ASSERT_EQ(saved.height(), 10);
        EXPECT_EQ(Samples(saved), Samples(Load(reference)));
    }
}

TEST_F(ImageCommand, MarginsInMillimetresAndInchesUseTheFilesResolution)
{
    // 254 ppi is 10 pixels a millimetre.
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).copy(vips::VImage::option()->set("xres", 10.0)->set("yres", 10.0)).write_to_file(input.c_str());
    Outcome run = Run({"play", "--open", input, "--save", Path("mm.png"), "Top=2", "RlrU=RlrU:RrMm"});
    ASSERT_EQ(run.exit, 0) << run.err;
    vips::VImage saved = Load(Path("mm.png"));
    EXPECT_EQ(saved.width(), 4);
    EXPECT_EQ(saved.height(), 23);
    EXPECT_NEAR(saved.xres() * 25.4, 254, 0.01);  // and the saved file says so

    // --ppi overrides it: 100 ppi makes a margin of 0.1 inches 10 pixels.
    run = Run({"play", "--open", input, "--ppi", "100", "--save", Path("in.png"), "Left=0.1", "RlrU=RlrU:RrIn"});
    ASSERT_EQ(run.exit, 0) << run.err;
    saved = Load(Path("in.png"));
    EXPECT_EQ(saved.width(), 14);
    EXPECT_NEAR(saved.xres() * 25.4, 100, 0.01);
}

TEST_F(ImageCommand, AFileWithoutResolutionIs72Ppi)
{
    // A PNG without its pHYs chunk (length, type, 9 bytes, checksum).
    const std::string input = Path("bare.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    std::string bytes = ReadFile(input);
    const size_t chunk = bytes.find("pHYs");
    ASSERT_NE(chunk, std::string::npos);
    bytes.erase(chunk - 4, 4 + 4 + 9 + 4);
    std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(Load(input).width(), 4);
    const Outcome run = Run({"play", "--open", input, "--json", "Top=1", "RlrU=RlrU:RrIn"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find("\"height\":75"), std::string::npos) << run.out;
}

TEST_F(ImageCommand, ExifOrientationIsAppliedSoTheTopIsTheTopTheUserSees)
{
    // Stored 4 wide and 2 high, shown turned a quarter clockwise: 2 wide and 4 high.
    const std::string input = Path("turned.jpg");
    vips::VImage stored = vips::VImage::black(4, 2).new_from_image(std::vector<double>{255, 255, 255});
    stored = stored.copy();
    stored.set("orientation", 6);
    stored.write_to_file(input.c_str());
    const Outcome run = Run({"play", "--open", input, "--save", Path("out.png"), "--fill", "black", "Top=3"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const vips::VImage saved = Load(Path("out.png"));
    EXPECT_EQ(saved.width(), 2);
    EXPECT_EQ(saved.height(), 7);
    EXPECT_LT(PixelAt(saved, 0, 0)[0], 20);   // the margin, at the top the user sees
    EXPECT_GT(PixelAt(saved, 0, 6)[0], 235);  // the photo below it
}

TEST_F(ImageCommand, IccExifAndXmpAreKeptWithTheOrientationReset)
{
    const std::string input = Path("tagged.jpg");
    vips::VImage image = vips::VImage::black(8, 6).new_from_image(std::vector<double>{90, 120, 150});
    image = image.copy().icc_transform("srgb", vips::VImage::option()->set("embedded", false)->set("input_profile", "srgb"));
    image = image.copy();
    const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><kestrow>kept</kestrow></x:xmpmeta>";
    vips_image_set_blob_copy(image.get_image(), "xmp-data", xmp.data(), xmp.size());
    image.set("orientation", 3);
    image.write_to_file(input.c_str());
    const vips::VImage before = Load(input);
    ASSERT_NE(before.get_typeof("icc-profile-data"), 0u);

    const Outcome run = Run({"play", "--open", input, "--save", Path("out.jpg"), "Top=2"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const vips::VImage after = Load(Path("out.jpg"));
    size_t beforeLength = 0, afterLength = 0;
    const void* beforeIcc = before.get_blob("icc-profile-data", &beforeLength);
    const void* afterIcc = after.get_blob("icc-profile-data", &afterLength);
    ASSERT_EQ(afterLength, beforeLength);
    EXPECT_EQ(std::memcmp(beforeIcc, afterIcc, beforeLength), 0);
    EXPECT_NE(after.get_typeof("exif-data"), 0u);
    EXPECT_EQ(after.get_int("orientation"), 1);
    ASSERT_NE(after.get_typeof("xmp-data"), 0u);
    size_t xmpLength = 0;
    const auto* savedXmp = static_cast<const char*>(after.get_blob("xmp-data", &xmpLength));
    EXPECT_NE(std::string(savedXmp, xmpLength).find("<kestrow>kept</kestrow>"), std::string::npos);
}

TEST_F(ImageCommand, SixteenBitsGreyAndAlphaAreKept)
{
    struct Case {
        const char* name;
        vips::VImage image;
        std::vector<double> margin;  // the default fill, as the saved file holds it
    };
    const Case cases[] = {
        {"grey16.png", Numbered(3, 2, 1, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_GREY16), {65535}},
        {"rgb16.tif", Numbered(3, 2, 3, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16), {65535, 65535, 65535}},
        {"greyalpha.png", Numbered(3, 2, 2, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W), {0, 0}},
        {"rgba.png", Numbered(3, 2, 4), {0, 0, 0, 0}},
        {"rgb.webp", Numbered(3, 2, 3), {255, 255, 255}},
        {"cmyk.tif", Numbered(3, 2, 4, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_CMYK), {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = Path(std::string("in-") + c.name);
        const std::string output = Path(std::string("out-") + c.name);
        const bool webp = std::string(c.name).find("webp") != std::string::npos;
        c.image.write_to_file(input.c_str(), webp ? vips::VImage::option()->set("lossless", true) : nullptr);
        // WebP is saved lossy unless asked: quality 100 still moves a sample by a step or two.
        const Outcome run = Run({"play", "--open", input, "--save", output, "Left=1"});
        ASSERT_EQ(run.exit, 0) << run.err;
        const vips::VImage saved = Load(output);
        EXPECT_EQ(saved.format(), c.image.format());
        EXPECT_EQ(saved.bands(), c.image.bands());
        if (webp) continue;
        EXPECT_EQ(PixelAt(saved, 0, 0), c.margin);
        EXPECT_EQ(PixelAt(saved, 1, 0), PixelAt(c.image, 0, 0));
    }
}

TEST_F(ImageCommand, TransparencyIsNeverFlattenedIntoAJpeg)
{
    const std::string input = Path("photo.jpg");
    vips::VImage::black(4, 4).new_from_image(std::vector<double>{9, 9, 9}).write_to_file(input.c_str());
    const Outcome run = Run({"play", "--open", input, "--fill", "transparent", "--save", Path("out.jpg"), "Top=2"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("--fill"), std::string::npos) << run.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"photo.jpg"});
}

TEST_F(ImageCommand, BadInputsAreRefusedInOneLineAndNothingIsWritten)
{
    const std::string text = Path("notes.png");
    std::ofstream(text) << "these are not pixels\n";
    const std::string truncated = Path("cut.png");
    {
        const std::string whole = Path("whole.png");
        vips::VImage::gaussnoise(64, 64).cast(VIPS_FORMAT_UCHAR).write_to_file(whole.c_str());
        const std::string bytes = ReadFile(whole);
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::remove(whole.c_str());
    }
    const std::string huge = Path("huge.png");
    vips::VImage::black(300001, 1).write_to_file(huge.c_str());
    const std::string big = Path("big.png");
    vips::VImage::black(100, 100).write_to_file(big.c_str());
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"play", "--open", text, "--save", Path("out.png"), "Top=1"}, "notes.png"},
        {{"play", "--open", Path("missing.png"), "--save", Path("out.png"), "Top=1"}, "missing.png"},
        {{"play", "--open", truncated, "--save", Path("out.png"), "Top=1"}, "cut.png"},
        {{"play", "--open", huge, "--save", Path("out.png"), "Top=1"}, "300000"},
        {{"play", "--open", big, "--max-pixels", "9999", "--save", Path("out.png"), "Top=1"}, "--max-pixels"},
        {{"play", "--open", big, "--save", Path("out.gif"), "Top=1"}, "out.gif"},
        {{"play", "--open", big, "--fill", "plaid", "--save", Path("out.png"), "Top=1"}, "plaid"},
        {{"play", "--doc", "10x10", "--open", big, "Top=1"}, "--doc"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.exit, 2) << c.named << ": " << run.err;
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("kestrow: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"big.png", "cut.png", "huge.png", "notes.png"}));
}

TEST_F(ImageCommand, AnExistingFileIsReplacedOnlyWithOverwrite)
{
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    const std::string original = ReadFile(input);
    const std::string output = Path("framed.png");
    std::ofstream(output) << "precious";

    for (const std::string& target : {output, input}) {
        const Outcome run = Run({"play", "--open", input, "--save", target, "Top=1"});
        EXPECT_EQ(run.exit, 2);
        EXPECT_NE(run.err.find("--overwrite"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFile(output), "precious");
    EXPECT_EQ(ReadFile(input), original);

    // With --overwrite even the input is replaced, whole.
    const Outcome run = Run({"play", "--open", input, "--save", input, "--overwrite", "Top=1"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Load(input).height(), 4);
    EXPECT_EQ(Files(), (std::vector<std::string>{"framed.png", "photo.png"}));
}

TEST_F(ImageCommand, AFailedRunSavesNothing)
{
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    // 300000 more pixels at the top is beyond the canvas limit: the editor refuses the event.
    const Outcome run = Run({"play", "--open", input, "--save", Path("out.png"), "Top=300000"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("out.png not saved"), std::string::npos) << run.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"photo.png"});
}

TEST_F(ImageCommand, NamesWithBlanksAndNonAsciiLettersWork)
{
    const std::string input = Path("Ferienfoto Zürich.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    const Outcome run = Run({"play", "--open", input, "--save", Path("gerahmt Ø 1.jpg"), "--quality", "90", "Top=2"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Load(Path("gerahmt Ø 1.jpg")).height(), 5);
}

TEST_F(ImageCommand, ASessionOpensFillsAndSavesDocuments)
{
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    const std::string session = Path("steps.session");
    std::ofstream(session) << "open \"" << input << "\"\n"
                           << "fill red\n"
                           << "play Top=1\n"
                           << "fill edge\n"
                           << "play Left=1\n"
                           << "save \"" << Path("out.png") << "\"\n";
    const Outcome run = Run({"session", session});
    ASSERT_EQ(run.exit, 0) << run.err;
    const vips::VImage saved = Load(Path("out.png"));
    ASSERT_EQ(saved.width(), 5);
    ASSERT_EQ(saved.height(), 4);
    EXPECT_EQ(PixelAt(saved, 1, 0), (std::vector<double>{255, 0, 0}));  // red above the photo
    EXPECT_EQ(PixelAt(saved, 0, 0), (std::vector<double>{255, 0, 0}));  // the red edge repeated
    EXPECT_EQ(PixelAt(saved, 0, 1), (std::vector<double>{1, 2, 3}));    // the photo's edge repeated
}

TEST_F(ImageCommand, BadSessionStepsNameTheirLine)
{
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    struct Case {
        std::string steps;
        const char* named;
    };
    const Case cases[] = {
        {"open \"" + input + "\"\nfill plaid\n", ":2: unknown fill 'plaid'"},
        {"document 10x10\nfill red\n", ":2: fill needs a document opened from an image file"},
        {"play Top=1\nopen\n", ":2: open takes one FILE"},
        {"open \"" + Path("missing.png") + "\"\n", ":1: "},
    };
    for (const auto& c : cases) {
        const std::string session = Path("steps.session");
        std::ofstream(session, std::ios::trunc) << c.steps;
        const Outcome run = Run({"session", session});
        EXPECT_EQ(run.exit, 2) << c.steps;
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace kestrow::test
