// kestrow play --open ... --save ... run as a process with the plug-in:
// margins on real files, resolution and orientation from the file, metadata
// kept, and nothing lost: bad inputs refused, outputs never half-written and
// never replaced without --overwrite.
#include "CommandRunner.h"
#include "ImageFixture.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>

namespace kestrow::test {
namespace {

// Each test works in a folder of its own: ctest runs tests in parallel.
class ImageCommand : public ::testing::Test {
protected:
    // Starts libvips in the test process, which builds and reads the images itself; the per-test
    // folder keeps parallel tests from sharing files.
    void SetUp() override
    {
        host::StartVips();
        folder_ = TempPath("folder");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    Outcome Run(std::vector<std::string> args) const
    {
        // The plug-in options go right after args[0], the subcommand, so each call needs at least
        // one argument.
        args.insert(args.begin() + 1, {"--module", KESTROW_PLUGIN_MODULE});
        return RunLine(CommandLine(KESTROW_COMMAND, args), folder_ + "/");
    }

    // The names in the folder, but for the captured output.
    std::vector<std::string> Files() const
    {
        // A folder that cannot be opened gives an empty list.
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder_.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != ".." && name != ".out" && name != ".err") names.push_back(name);
            }
            closedir(dir);
        }
        // readdir returns names in no set order, so they are sorted for comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    static vips::VImage Load(const std::string& path)
    {
        // Random access lets PixelAt and extract_area read pixels in any order.
        return vips::VImage::new_from_file(path.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_RANDOM));
    }

    std::string folder_;
};

// The same margins through the vips command give the same decoded pixels:
// RGB, RGBA and 16-bit grey, with colours, white, transparent (which gives
// an image without alpha an alpha band first), the edge and the mirror.
TEST_F(ImageCommand, MarginsInPixelsMatchVipsEmbedExactly)
{
    // Numbered's 1-band samples run 1 to 35 over 7 x 5, so times 1800 they span 1800 to 63000 and
    // fit in 16 bits before the cast.
    const vips::VImage grey16 = (Numbered(7, 5, 1, VIPS_FORMAT_DOUBLE) * 1800)
                                    .cast(VIPS_FORMAT_USHORT)
                                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
    struct Case {
        const char* name;
        vips::VImage image;
        const char* fill;
        const char* alpha;   // the opaque alpha vips bandjoin_const adds first; null: none added
        const char* extend;  // the same fill in the words of vips embed
    };
    // Transparent on an image without alpha is compared against first joining an opaque alpha band
    // (255 at 8 bits, 65535 at 16) and then embedding with zeros in every band; images with alpha
    // embed directly.
    const Case cases[] = {
        {"rgb", Numbered(7, 5, 3), "#102030", nullptr, "--extend background --background '16 32 48'"},
        {"rgb", Numbered(7, 5, 3), "white", nullptr, "--extend background --background '255 255 255'"},
        {"rgb", Numbered(7, 5, 3), "transparent", "255", "--extend background --background '0 0 0 0'"},
        {"rgb", Numbered(7, 5, 3), "edge", nullptr, "--extend copy"},
        {"rgb", Numbered(7, 5, 3), "mirror", nullptr, "--extend mirror"},
        {"rgba", Numbered(7, 5, 4), "white", nullptr, "--extend background --background '255 255 255 255'"},
        {"rgba", Numbered(7, 5, 4), "transparent", nullptr, "--extend background --background '0 0 0 0'"},
        {"grey16", grey16, "white", nullptr, "--extend background --background 65535"},
        {"grey16", grey16, "transparent", "65535", "--extend background --background '0 0'"},
    };
    for (const auto& c : cases) {
        // Drops a leading '#' from the fill, so "#102030" names the files "rgb-102030".
        const std::string name = std::string(c.name) + "-" + (c.fill[0] == '#' ? c.fill + 1 : c.fill);
        SCOPED_TRACE(name);
        const std::string input = Path(name + ".png");
        c.image.write_to_file(input.c_str());
        const std::string framed = Path(name + "-framed.png");
        // Margins of 3 at the top, 1 on the left, 2 at the bottom and 4 on the right, matching the
        // embed offsets 1 and 3 below.
        const Outcome run = Run({"play", "--open", input, "--save", framed, "--fill", c.fill, "Top=3", "Left=1",
                                 "Btom=2", "Rght=4"});
        ASSERT_EQ(run.exit, 0) << run.err;
        // A successful run prints nothing on standard error.
        EXPECT_EQ(run.err, "");

        // The same margins through the vips command: 1 + 7 + 4 wide, 3 + 5 + 2 high.
        std::string embedded = input;
        if (c.alpha) {
            // The image with its alpha band goes to a .v file, which the embed then reads instead
            // of the PNG.
            embedded = Path(name + "-alpha.v");
            const std::string line =
                Quote(KESTROW_VIPS_TOOL) + " bandjoin_const " + Quote(input) + " " + Quote(embedded) + " " + c.alpha;
            ASSERT_EQ(RunShell(line), 0) << line;
        }
        const std::string reference = Path(name + "-reference.png");
        // Left and Top are the offsets, 12 x 10 the canvas.
        const std::string line =
            Quote(KESTROW_VIPS_TOOL) + " embed " + Quote(embedded) + " " + Quote(reference) + " 1 3 12 10 " + c.extend;
        ASSERT_EQ(RunShell(line), 0) << line;
        const vips::VImage saved = Load(framed);
        const vips::VImage expected = Load(reference);
        ASSERT_EQ(saved.width(), 12);
        ASSERT_EQ(saved.height(), 10);
        EXPECT_EQ(saved.bands(), expected.bands());
        EXPECT_EQ(saved.format(), expected.format());
        // Exact sample equality, not a tolerance: PNG is lossless at both ends.
        EXPECT_EQ(Samples(saved), Samples(expected));
    }
}

TEST_F(ImageCommand, MarginsInMillimetresAndInchesUseTheFilesResolution)
{
    // 254 ppi is 10 pixels a millimetre.
    const std::string input = Path("photo.png");
    // xres and yres in libvips are pixels a millimetre, so 10.0 is the 254 ppi of the comment
    // above.
    Numbered(4, 3, 3).copy(vips::VImage::option()->set("xres", 10.0)->set("yres", 10.0)).write_to_file(input.c_str());
    // Top=2 with the unit in millimetres is 20 pixels, so 3 + 20 = 23 rows.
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
    // The saved file carries the --ppi value, not the 254 ppi read from the input.
    EXPECT_NEAR(saved.xres() * 25.4, 100, 0.01);
}

TEST_F(ImageCommand, AFileWithoutResolutionIs72Ppi)
{
    // A PNG without its pHYs chunk (length, type, 9 bytes, checksum).
    const std::string input = Path("bare.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    std::string bytes = ReadBytes(input);
    const size_t chunk = bytes.find("pHYs");
    ASSERT_NE(chunk, std::string::npos);
    // The chunk's length field sits 4 bytes before its type, hence chunk - 4.
    bytes.erase(chunk - 4, 4 + 4 + 9 + 4);
    std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;
    // The stripped PNG must still load, or the run below would test a broken file instead.
    ASSERT_EQ(Load(input).width(), 4);
    // One inch at 72 ppi is 72 pixels, so the 3-row image becomes 75 high; --json without --save
    // reports the size without a file.
    const Outcome run = Run({"play", "--open", input, "--json", "Top=1", "RlrU=RlrU:RrIn"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find("\"height\":75"), std::string::npos) << run.out;
}

TEST_F(ImageCommand, ExifOrientationIsAppliedSoTheTopIsTheTopTheUserSees)
{
    // Stored 4 wide and 2 high, shown turned a quarter clockwise: 2 wide and 4 high.
    const std::string input = Path("turned.jpg");
    vips::VImage stored = vips::VImage::black(4, 2).new_from_image(std::vector<double>{255, 255, 255});
    // A fresh copy before set, so the new metadata is not attached to an image libvips may share.
    stored = stored.copy();
    stored.set("orientation", 6);
    stored.write_to_file(input.c_str());
    // The user sees 2 x 4, so Top=3 gives 2 x 7, and the black margin must land on the turned
    // image's top.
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
    // Converting from sRGB to sRGB attaches an sRGB profile, giving the file an ICC profile to
    // keep.
    image = image.copy().icc_transform("srgb", vips::VImage::option()->set("embedded", false)->set("input_profile", "srgb"));
    image = image.copy();
    const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><kestrow>kept</kestrow></x:xmpmeta>";
    // The XMP packet carries a marker element the saved file is searched for.
    vips_image_set_blob_copy(image.get_image(), "xmp-data", xmp.data(), xmp.size());
    image.set("orientation", 3);
    image.write_to_file(input.c_str());
    const vips::VImage before = Load(input);
    // Without a profile in the input, the comparison below would prove nothing.
    ASSERT_NE(before.get_typeof("icc-profile-data"), 0u);

    const Outcome run = Run({"play", "--open", input, "--save", Path("out.jpg"), "Top=2"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const vips::VImage after = Load(Path("out.jpg"));
    size_t beforeLength = 0, afterLength = 0;
    const void* beforeIcc = before.get_blob("icc-profile-data", &beforeLength);
    const void* afterIcc = after.get_blob("icc-profile-data", &afterLength);
    ASSERT_EQ(afterLength, beforeLength);
    // The profile must come through byte for byte, not be rebuilt.
    EXPECT_EQ(std::memcmp(beforeIcc, afterIcc, beforeLength), 0);
    EXPECT_NE(after.get_typeof("exif-data"), 0u);
    // The pixels are saved already turned, so an orientation other than 1 would make viewers turn
    // them again.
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
    // The default fill as saved: white for images without alpha, zero in every band with alpha,
    // and no ink (all zero) for CMYK.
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
        // The input WebP is lossless; the margin's output is not.
        c.image.write_to_file(input.c_str(), webp ? vips::VImage::option()->set("lossless", true) : nullptr);
        // WebP is saved lossy unless asked: quality 100 still moves a sample by a step or two.
        const Outcome run = Run({"play", "--open", input, "--save", output, "Left=1"});
        ASSERT_EQ(run.exit, 0) << run.err;
        const vips::VImage saved = Load(output);
        EXPECT_EQ(saved.format(), c.image.format());
        EXPECT_EQ(saved.bands(), c.image.bands());
        // Lossy WebP output is only checked for format and bands.
        if (webp) continue;
        EXPECT_EQ(PixelAt(saved, 0, 0), c.margin);
        // Left=1 shifts the image one column, so the output's (1, 0) is the input's (0, 0).
        EXPECT_EQ(PixelAt(saved, 1, 0), PixelAt(c.image, 0, 0));
    }
}

TEST_F(ImageCommand, TransparencyIsNeverFlattenedIntoAJpeg)
{
    const std::string input = Path("photo.jpg");
    vips::VImage::black(4, 4).new_from_image(std::vector<double>{9, 9, 9}).write_to_file(input.c_str());
    const Outcome run = Run({"play", "--open", input, "--fill", "transparent", "--save", Path("out.jpg"), "Top=2"});
    // Exit 2, one line naming --fill, and only the input left in the folder: the refusal comes
    // before anything is written.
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
        const std::string bytes = ReadBytes(whole);
        // Half the bytes of a valid PNG, so the header reads and the data ends early.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        // Only the cut copy stays, so the final file list is known.
        std::remove(whole.c_str());
    }
    const std::string huge = Path("huge.png");
    // 300001 pixels wide; the expected message names 300000.
    vips::VImage::black(300001, 1).write_to_file(huge.c_str());
    const std::string big = Path("big.png");
    vips::VImage::black(100, 100).write_to_file(big.c_str());
    // Refused as other inputs are, before libvips opens them; a pipe is never
    // waited on.
    const std::string folder = Path("folder.png");
    std::filesystem::create_directory(folder);
    const std::string pipe = Path("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Each refusal must name its cause: the file, the --max-pixels limit, the GIF output, the
    // unknown fill, or --doc used with --open. The pipe case includes the newline, so the message
    // must end there.
    const Case cases[] = {
        {{"play", "--open", text, "--save", Path("out.png"), "Top=1"}, "notes.png"},
        {{"play", "--open", Path("missing.png"), "--save", Path("out.png"), "Top=1"},
         "cannot read " + Path("missing.png") + ": no such file or directory"},
        {{"play", "--open", folder, "--save", Path("out.png"), "Top=1"}, "cannot read " + folder + ": a folder, not a file"},
        {{"play", "--open", pipe, "--save", Path("out.png"), "Top=1"},
         "cannot read " + pipe + ": a pipe, not a regular file\n"},
        {{"play", "--open", "/dev/zero", "--save", Path("out.png"), "Top=1"},
         "cannot read /dev/zero: a device, not a regular file"},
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
    // No out.png or out.gif and no temporary name: every refused run left the folder as it was.
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"big.png", "cut.png", "folder.png", "huge.png", "notes.png", "pipe.png"}));
}

TEST_F(ImageCommand, AnExistingFileIsReplacedOnlyWithOverwrite)
{
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    const std::string original = ReadBytes(input);
    const std::string output = Path("framed.png");
    // A file that is not an image, standing for an existing output whose loss would be noticed.
    std::ofstream(output) << "precious";

    // Both an existing output and the input itself as the target are refused without --overwrite.
    for (const std::string& target : {output, input}) {
        const Outcome run = Run({"play", "--open", input, "--save", target, "Top=1"});
        EXPECT_EQ(run.exit, 2);
        EXPECT_NE(run.err.find("--overwrite"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(output), "precious");
    EXPECT_EQ(ReadBytes(input), original);

    // With --overwrite even the input is replaced, whole.
    const Outcome run = Run({"play", "--open", input, "--save", input, "--overwrite", "Top=1"});
    ASSERT_EQ(run.exit, 0) << run.err;
    // 3 rows plus Top=1 is 4.
    EXPECT_EQ(Load(input).height(), 4);
    // Replacing the input leaves no temporary file beside it.
    EXPECT_EQ(Files(), (std::vector<std::string>{"framed.png", "photo.png"}));
}

TEST_F(ImageCommand, AFailedRunSavesNothing)
{
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    // 300000 more pixels at the top is beyond the canvas limit: the editor refuses the event.
    const Outcome run = Run({"play", "--open", input, "--save", Path("out.png"), "Top=300000"});
    // Exit 1, unlike the exit 2 of refused arguments: the command line was accepted and the edit
    // failed.
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("out.png not saved"), std::string::npos) << run.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"photo.png"});
}

TEST_F(ImageCommand, NamesWithBlanksAndNonAsciiLettersWork)
{
    const std::string input = Path("Ferienfoto Zürich.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    // A blank, a non-ASCII letter and a JPEG output at quality 90; 3 rows plus Top=2 gives 5.
    const Outcome run = Run({"play", "--open", input, "--save", Path("gerahmt Ø 1.jpg"), "--quality", "90", "Top=2"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Load(Path("gerahmt Ø 1.jpg")).height(), 5);
}

TEST_F(ImageCommand, ASessionOpensFillsAndSavesDocuments)
{
    const std::string input = Path("photo.png");
    Numbered(4, 3, 3).write_to_file(input.c_str());
    const std::string session = Path("steps.session");
    // A red fill applies to the Top=1 margin; after "fill edge", Left=1 repeats the leftmost
    // column of the canvas as it then stands, red row included: 5 x 4 in all.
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

// undo and redo in a session bring back the very pixels of each point in
// the document's history; a failed command leaves them and adds no state.
TEST_F(ImageCommand, SessionUndoAndRedoRestoreThePixelsExactly)
{
    const vips::VImage photo = Numbered(4, 3, 3);
    const std::string input = Path("photo.png");
    photo.write_to_file(input.c_str());
    // The photo with margins of `fill` on the canvas: left, top, width, height.
    const auto framed = [&](int left, int top, int width, int height, std::vector<double> fill) {
        return photo.embed(left, top, width, height,
                           vips::VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", fill));
    };
    const std::vector<double> white{255, 255, 255}, red{255, 0, 0};
    struct Case {
        const char* steps;
        vips::VImage expected;
        int exit;
    };
    // Top=1 gives 4 x 4 with the photo at (0, 1); Left=2 then gives 6 x 4 at (2, 1). A refused
    // play and a redo with nothing to redo give exit 1, yet the session still saves. A redo
    // restores the white pixels made before "fill red", while a new play uses red.
    const Case cases[] = {
        {"play Top=1\nplay Left=2\nundo\n", framed(0, 1, 4, 4, white), 0},
        {"play Top=1\nplay Left=2\nundo\nredo\n", framed(2, 1, 6, 4, white), 0},
        {"play Top=1\nplay Left=2\nundo\nundo\n", photo, 0},
        {"play Top=1\nplay Left=2\nundo\nundo\nredo\n", framed(0, 1, 4, 4, white), 0},
        // The refused command changes nothing, and the undo after it takes back Top=1.
        {"play Top=1\nplay Top=2 Left=-5000\n", framed(0, 1, 4, 4, white), 1},
        {"play Top=1\nplay Top=2 Left=-5000\nundo\n", photo, 1},
        // A new command after an undo: nothing left to redo, the session goes on.
        {"play Top=1\nundo\nplay Left=1\nredo\n", framed(1, 0, 5, 3, white), 1},
        // The fill chosen last stays chosen through an undo, and a redo brings
        // back the pixels as they were made.
        {"play Top=1\nfill red\nundo\nplay Left=1\n", framed(1, 0, 5, 3, red), 0},
        {"play Top=1\nfill red\nundo\nredo\n", framed(0, 1, 4, 4, white), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string output = Path("out.png");
        // Removed so a failed save cannot leave the previous case's file to be read.
        std::remove(output.c_str());
        const std::string session = Path("steps.session");
        std::ofstream(session, std::ios::trunc) << "open \"" << input << "\"\n" << c.steps << "save \"" << output << "\"\n";
        const Outcome run = Run({"session", session});
        EXPECT_EQ(run.exit, c.exit) << run.err;
        const vips::VImage saved = Load(output);
        EXPECT_EQ(saved.width(), c.expected.width());
        EXPECT_EQ(saved.height(), c.expected.height());
        // The cases after this one still run when its size is wrong.
        if (saved.width() == c.expected.width() && saved.height() == c.expected.height()) {
            EXPECT_EQ(Samples(saved), Samples(c.expected));
        }
    }
}

// GIF and HEIF files are read where this libvips reads them: the saved
// canvas holds the pixels libvips decodes from the file, below the margin.
TEST_F(ImageCommand, GifAndHeifFilesAreRead)
{
    struct Case {
        const char* name;
        const char* saver;  // the libvips operation that makes the file here
        const char* loader;
    };
    const Case cases[] = {{"photo.gif", "gifsave", "gifload"}, {"photo.avif", "heifsave", "heifload"}};
    std::vector<std::string> missing;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero when this libvips has no such loader; the case is then noted and skipped, not
        // failed.
        if (vips_type_find("VipsOperation", c.loader) == 0) {
            missing.push_back(std::string(c.loader) + " (no loader in this libvips)");
            continue;
        }
        // Few colours, so that a palette holds them all.
        const vips::VImage image =
            (Numbered(16, 8, 3, VIPS_FORMAT_DOUBLE) > 190).ifthenelse(std::vector<double>{200, 40, 10},
                                                                        std::vector<double>{10, 90, 220});
        const std::string input = Path(c.name);
        try {
            // The saver may be missing even when the loader exists; libvips then throws.
            image.cast(VIPS_FORMAT_UCHAR).write_to_file(input.c_str());
        } catch (const vips::VError& error) {
            missing.push_back(std::string(c.saver) + " to make the file (" + error.what() + ")");
            continue;
        }
        // The reference is what libvips decodes, since the GIF palette and lossy HEIF need not
        // keep the written samples.
        const vips::VImage decoded = Load(input);
        const Outcome run = Run({"play", "--open", input, "--save", Path(std::string(c.name) + ".png"), "--fill",
                                 "#00ff00", "Top=2"});
        ASSERT_EQ(run.exit, 0) << run.err;
        const vips::VImage saved = Load(Path(std::string(c.name) + ".png"));
        ASSERT_EQ(saved.width(), 16);
        ASSERT_EQ(saved.height(), 10);
        ASSERT_EQ(saved.bands(), decoded.bands());
        // The 8 rows below the 2-row margin must be exactly the decoded pixels.
        EXPECT_EQ(Samples(saved.extract_area(0, 2, 16, 8)), Samples(decoded));
        std::vector<double> green{0, 255, 0};
        // A decoded image with alpha gets the fill with opaque alpha.
        if (decoded.bands() == 4) green.push_back(255);
        EXPECT_EQ(PixelAt(saved, 5, 1), green);
    }
    if (!missing.empty()) {
        std::string said;
        for (const auto& what : missing) said += (said.empty() ? "" : "; ") + what;
        // The skip comes after all cases have run, naming each loader or saver that was not found.
        GTEST_SKIP() << "not tested here: " << said;
    }
}

// JPEG and WebP hold 8 bits a channel: a 16-bit image is saved with the high
// byte of each value, as editors do; never clipped to full ink or white, nor
// lost to black.
TEST_F(ImageCommand, SixteenBitImagesSavedAsJpegOrWebpKeepTheirHighByte)
{
    struct Case {
        const char* input;
        const char* output;
        VipsInterpretation space;
        int bands;
        std::vector<double> fill;  // #808080 in the image's space, in 8 bits
        double tolerance;          // what the lossy format may change (WebP keeps colour coarsely)
    };
    const Case cases[] = {
        {"rgb16.png", "rgb16.jpg", VIPS_INTERPRETATION_RGB16, 3, {128, 128, 128}, 1},
        {"grey16.png", "grey16.jpg", VIPS_INTERPRETATION_GREY16, 1, {128}, 1},
        {"cmyk16.tif", "cmyk16.jpg", VIPS_INTERPRETATION_CMYK, 4, {0, 0, 0, 127}, 1},
        {"rgb16-for-webp.png", "rgb16.webp", VIPS_INTERPRETATION_RGB16, 3, {128, 128, 128}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Flat 8 x 8 blocks, which a lossy file at quality 100 keeps nearly exact.
        const vips::VImage blocks = Numbered(2, 2, c.bands, VIPS_FORMAT_DOUBLE).zoom(8, 8);
        // Numbered's samples here run 1 to 16 at most, so times 3700 plus 300 stay between 4000
        // and 59500, under 65535 and far from both ends.
        const vips::VImage image = (blocks * 3700 + 300)
                                       .cast(VIPS_FORMAT_USHORT)
                                       .copy(vips::VImage::option()->set("interpretation", c.space));
        const std::string input = Path(c.input);
        image.write_to_file(input.c_str());
        const std::string output = Path(c.output);
        const Outcome run =
            Run({"play", "--open", input, "--save", output, "--quality", "100", "--fill", "#808080", "Top=8"});
        ASSERT_EQ(run.exit, 0) << run.err;
        const vips::VImage saved = Load(output);
        EXPECT_EQ(saved.format(), VIPS_FORMAT_UCHAR);
        ASSERT_EQ(saved.bands(), c.bands);
        ASSERT_EQ(saved.height(), 24);
        // The high byte is the 16-bit value shifted right by 8, the sample the 8-bit file should
        // hold.
        const std::vector<double> expected = Samples(image >> 8);
        // The body starts below the 8-row margin and is 16 x 16.
        const std::vector<double> body = Samples(saved.extract_area(0, 8, 16, 16));
        ASSERT_EQ(body.size(), expected.size());
        size_t wrong = 0;
        for (size_t i = 0; i < body.size(); ++i) {
            if (std::abs(body[i] - expected[i]) <= c.tolerance) continue;
            // Only the first three wrong samples are printed; the count covers all.
            if (++wrong <= 3) ADD_FAILURE() << "sample " << i << ": " << body[i] << ", not " << expected[i];
        }
        EXPECT_EQ(wrong, 0u);
        // (4, 4) lies inside the 8-row margin. For CMYK, #808080 gives K = 255 - 128 = 127 and no
        // other ink.
        const std::vector<double> margin = PixelAt(saved, 4, 4);
        for (int band = 0; band < c.bands; ++band) EXPECT_NEAR(margin[band], c.fill[band], c.tolerance) << "band " << band;
    }
}

// A CMYK JPEG stays CMYK, and a colour fill is converted into CMYK ink.
TEST_F(ImageCommand, CmykJpegsStayCmykWithTheFillInInk)
{
    const std::string input = Path("cmyk.jpg");
    const vips::VImage ink = vips::VImage::black(16, 16).new_from_image(std::vector<double>{20, 60, 100, 140}).copy(
        vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
    // Quality 100 keeps the flat ink close, within the tolerance of 1 checked below.
    ink.cast(VIPS_FORMAT_UCHAR).write_to_file(input.c_str(), vips::VImage::option()->set("Q", 100));
    const vips::VImage decoded = Load(input);
    ASSERT_EQ(decoded.interpretation(), VIPS_INTERPRETATION_CMYK);
    struct Case {
        const char* fill;
        std::vector<double> ink;  // C, M, Y, K
    };
    // K is 255 minus the largest channel and each ink fills the rest: navy (0, 0, 128) gives K =
    // 127, C = M = 255, Y = 0.
    const Case cases[] = {
        {"#ff0000", {0, 255, 255, 0}},
        {"navy", {255, 255, 0, 127}},
        {"white", {0, 0, 0, 0}},
        {"black", {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        const std::string output = Path(std::string("out-") + c.fill + ".jpg");
        const Outcome run = Run({"play", "--open", input, "--save", output, "--quality", "100", "--fill", c.fill, "Top=16"});
        ASSERT_EQ(run.exit, 0) << run.err;
        const vips::VImage saved = Load(output);
        ASSERT_EQ(saved.interpretation(), VIPS_INTERPRETATION_CMYK);
        ASSERT_EQ(saved.bands(), 4);
        ASSERT_EQ(saved.height(), 32);
        // Row 4 is in the 16-row margin; row 24 of the output is row 8 of the decoded photo.
        const std::vector<double> margin = PixelAt(saved, 8, 4);
        const std::vector<double> photo = PixelAt(saved, 8, 24);
        const std::vector<double> original = PixelAt(decoded, 8, 8);
        for (size_t band = 0; band < 4; ++band) {
            EXPECT_NEAR(margin[band], c.ink[band], 1) << "band " << band;
            EXPECT_NEAR(photo[band], original[band], 1) << "band " << band;
        }
    }
}

}  // namespace
}  // namespace kestrow::test
