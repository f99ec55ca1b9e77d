// What a session does with its document beyond running Kestrow: undo, redo
// and going to a history state, the last recorded step played again, the
// About box without an image, saving into the folder and downloading.
#include "ServerProcess.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace kestrow::test {
namespace {

// Reads a whole file into a string; the string is empty when the file cannot be read.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The size of an encoded image, read by libvips; {0, 0} when it is none.
std::pair<int, int> SizeOf(const std::string& bytes)
{
    // Decoding can happen before the test itself has started libvips, so it is started here.
    host::StartVips();
    try {
        // Empty options let libvips detect the format from the bytes themselves. A VError, for
        // example on an empty string, becomes {0, 0}.
        const vips::VImage image = vips::VImage::new_from_buffer(bytes.data(), bytes.size(), "");
        return {image.width(), image.height()};
    } catch (const vips::VError&) {
        return {0, 0};
    }
}

// Fixture for editing a session's document; the helpers below check each answer's status as they
// go.
class EditingApi : public ServedSessionSuite {
protected:
    // POSTs `body` to the session's `tail`; the answer's JSON after checking its status.
    nlohmann::json Post(const std::string& tail, const nlohmann::json& body, int status = 200) const
    {
        const auto result = server_->Post(session_ + tail, body);
        // A missing answer or a wrong status is recorded, not fatal, so one test can check many
        // steps in a row.
        EXPECT_TRUE(result) << tail;
        if (!result) return nullptr;
        EXPECT_EQ(result->status, status) << tail << " " << body.dump() << ": " << result->body;
        return JsonOf(result);
    }
    // ASSERT is allowed here because the helper returns void. A width other than 300 ends the
    // test.
    void OpenPhoto() const { ASSERT_EQ(Post("/open", {{"name", "photo.png"}})["width"], 300); }
    // Runs Kestrow with `items`; the document it answers with.
    nlohmann::json Run(const std::vector<std::string>& items) const
    {
        const nlohmann::json run = Post("/run", {{"items", items}});
        // A run must succeed; the document is taken from its answer, or is null JSON when the
        // answer has no document.
        EXPECT_EQ(run.value("succeeded", false), true) << run.dump();
        return run.value("document", nlohmann::json());
    }

};

TEST_F(EditingApi, UndoRedoAndHistoryStatesMoveThroughTheDocumentsStates)
{
    OpenPhoto();
    Run({"top=20"});
    Run({"left=10"});
    struct Case {
        const char* tail;
        nlohmann::json body;
        int width, height;
        size_t applied, undone;
    };
    // After top=20 and left=10 the states are 300x200, 300x220 and 310x220. A history request with
    // states n sets how many steps are applied. Asking for 0 twice gives the same result both
    // times.
    const Case cases[] = {
        {"/undo", nullptr, 300, 220, 1, 1},
        {"/undo", nullptr, 300, 200, 0, 2},
        {"/redo", nullptr, 300, 220, 1, 1},
        {"/history", {{"states", 2}}, 310, 220, 2, 0},
        {"/history", {{"states", 0}}, 300, 200, 0, 2},
        {"/history", {{"states", 0}}, 300, 200, 0, 2},
        {"/history", {{"states", 1}}, 300, 220, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tail) + " " + c.body.dump());
        // Cases without a body send an empty JSON object to undo and redo.
        const nlohmann::json document = Post(c.tail, c.body.is_null() ? nlohmann::json::object() : c.body);
        EXPECT_EQ(document["width"], c.width);
        EXPECT_EQ(document["height"], c.height);
        EXPECT_EQ(document["history"].size(), c.applied);
        EXPECT_EQ(document["undone"].size(), c.undone);
    }
    // The preview is of the state the document is in, not of the file.
    const auto preview = server_->Get(session_ + "/preview?box=1024");
    ASSERT_TRUE(preview);
    // History was last set to one state, so the preview is 300 by 220.
    EXPECT_EQ(SizeOf(preview->body), std::make_pair(300, 220));
    // A new command drops the state undone.
    const nlohmann::json after = Run({"bottom=5"});
    EXPECT_EQ(after["height"], 225);
    // The undone left=10 is dropped, so the history holds top=20 and bottom=5 and nothing is left
    // to redo.
    EXPECT_EQ(after["history"].size(), 2u);
    EXPECT_EQ(after["undone"].size(), 0u);
}

TEST_F(EditingApi, NothingToUndoOrRedoAndBadStatesAreRefusedAndChangeNothing)
{
    OpenPhoto();
    // With a fresh document there is nothing to undo, which gets 409, not 400.
    EXPECT_NE(Post("/undo", {}, 409).value("error", "").find("nothing to undo"), std::string::npos);
    Run({"top=20"});
    // Right after a run, the redo list is empty.
    EXPECT_NE(Post("/redo", {}, 409).value("error", "").find("nothing to redo"), std::string::npos);
    // Refused values: 2 is more states than the one recorded, plus a negative number, a string, a
    // fraction and null.
    for (const nlohmann::json& states : {nlohmann::json(2), nlohmann::json(-1), nlohmann::json("1"),
                                         nlohmann::json(0.5), nlohmann::json(nullptr)})
        EXPECT_FALSE(Post("/history", {{"states", states}}, 400).value("error", "").empty()) << states.dump();
    const auto document = server_->Get(session_ + "/document");
    ASSERT_TRUE(document);
    // None of the refusals moved the document off its one state.
    EXPECT_EQ(JsonOf(document)["height"], 220);
    EXPECT_EQ(JsonOf(document)["history"].size(), 1u);
}

TEST_F(EditingApi, TheLastRecordedStepIsNamedAndPlaysAgain)
{
    OpenPhoto();
    // Before any run there is no step to replay, so the request gets 409.
    EXPECT_NE(Post("/run", {{"replay", true}}, 409).value("error", "").find("no step"), std::string::npos);
    EXPECT_TRUE(Run({"top=20", "left=10", "units=pixels"})["action"].is_object());
    const nlohmann::json action = JsonOf(server_->Get(session_ + "/document"))["action"];
    EXPECT_EQ(action["name"], "Kestrow");
    const std::string words = action["words"];
    for (const char* part : {"Top 20", "Left 10", "Units pixels"})
        EXPECT_NE(words.find(part), std::string::npos) << words;
    EXPECT_TRUE(action["items"].is_array());

    // Replaying top=20 and left=10 adds both again: 310 + 10 = 320 wide and 220 + 20 = 240 high.
    const nlohmann::json again = Post("/run", {{"replay", true}});
    EXPECT_EQ(again["succeeded"], true) << again.dump();
    EXPECT_EQ(again["document"]["width"], 320);
    EXPECT_EQ(again["document"]["height"], 240);
    // A refused or cancelled command leaves the step as it was.
    const nlohmann::json cancelled = Post("/run", {{"replay", true}, {"dialog", true}});
    ASSERT_EQ(cancelled["open"], true);
    EXPECT_EQ(Post("/dialog/step", {{"words", {"click", "cancel"}}})["open"], false);
    EXPECT_EQ(JsonOf(server_->Get(session_ + "/document"))["action"], action);
    // replay must be the boolean true; 1 and "yes" both get 400.
    for (const nlohmann::json& replay : {nlohmann::json(1), nlohmann::json("yes")})
        Post("/run", {{"replay", replay}}, 400);
}

TEST_F(EditingApi, TheAboutBoxOpensWithoutAnImage)
{
    // The About box opens without any image being opened first.
    const nlohmann::json about = Post("/about", {});
    ASSERT_EQ(about["open"], true) << about.dump();
    bool address = false;
    // The dialog's items must include one named webAddress.
    for (const auto& item : about["dialog"]["items"]) address = address || item.value("name", "") == "webAddress";
    EXPECT_TRUE(address) << about.dump();
    const nlohmann::json closed = Post("/dialog/step", {{"words", {"click", "ok"}}});
    EXPECT_EQ(closed["open"], false);
    EXPECT_EQ(closed["succeeded"], true) << closed.dump();
    // Closing the About box with OK succeeds but opens no document.
    EXPECT_EQ(server_->Get(session_ + "/document")->status, 409);
}

TEST_F(EditingApi, SavesGoIntoTheFolderOnlyAndNeverOverAFileUnlessAsked)
{
    OpenPhoto();
    Run({"top=20"});
    const std::string folder = folder_->Path();
    const std::string photo = FileBytes(folder + "/photo.png");
    const std::string outside = FileBytes(folder_->Outside());  // escape.png links to it
    // Names that do not make a file at the folder's top level, or not one the editor writes.
    for (const char* name : {"../saved.png", "sub/saved.png", "/tmp/saved.png", ".saved.png", "saved.gif",
                             "saved.txt", "saved", "", "escape.png"}) {
        const nlohmann::json refused = Post("/save", {{"name", name}, {"overwrite", true}}, 403);
        EXPECT_FALSE(refused.value("error", "").empty()) << name;
    }
    struct stat info;
    // No file was created one level above the folder.
    EXPECT_NE(::stat((folder + "/../saved.png").c_str(), &info), 0);
    // The file that escape.png links to is unchanged.
    EXPECT_EQ(FileBytes(folder_->Outside()), outside);
    // Malformed bodies get 400: no name, a name that is not a string, and overwrite that is not a
    // boolean.
    for (const nlohmann::json& bad : {nlohmann::json::object(), nlohmann::json({{"name", 3}}),
                                      nlohmann::json({{"name", "a.png"}, {"overwrite", "yes"}})})
        Post("/save", bad, 400);

    EXPECT_EQ(Post("/save", {{"name", "saved.png"}})["saved"], "saved.png");
    // The saved file holds the document as edited: 300 by 220 after top=20.
    EXPECT_EQ(SizeOf(FileBytes(folder + "/saved.png")), std::make_pair(300, 220));
    // The original and the file just saved stay as they are unless asked.
    for (const char* name : {"photo.png", "saved.png"}) {
        // Without overwrite, an existing name gets 409 with exists true, so the page can ask the
        // user before saving again.
        const nlohmann::json exists = Post("/save", {{"name", name}}, 409);
        EXPECT_EQ(exists["exists"], true) << name;
    }
    EXPECT_EQ(FileBytes(folder + "/photo.png"), photo);
    Run({"left=10"});
    Post("/save", {{"name", "saved.png"}, {"overwrite", true}});
    // Saving again with overwrite after left=10 replaces the file with the 310 by 220 state.
    EXPECT_EQ(SizeOf(FileBytes(folder + "/saved.png")), std::make_pair(310, 220));
    ::unlink((folder + "/saved.png").c_str());
}

TEST_F(EditingApi, DownloadsAreTheDocumentAsItIsInTheFormatAsked)
{
    // With no document open, a download gets 409.
    EXPECT_EQ(server_->Get(session_ + "/download")->status, 409);
    OpenPhoto();
    Run({"top=20", "left=10"});
    struct Case {
        const char* query;
        const char* type;
        const char* file;
    };
    // Without a format the download is a PNG. Each format changes both the content type and the
    // extension of the suggested file name, which keeps the document's stem "photo".
    const Case cases[] = {
        {"", "image/png", "photo.png"},
        {"?format=jpeg", "image/jpeg", "photo.jpg"},
        {"?format=tiff", "image/tiff", "photo.tif"},
        {"?format=webp", "image/webp", "photo.webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto download = server_->Get(session_ + "/download" + c.query);
        ASSERT_TRUE(download);
        ASSERT_EQ(download->status, 200) << download->body;
        EXPECT_EQ(download->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(download->get_header_value("Content-Disposition"), std::string("attachment; filename=\"") + c.file + "\"");
        // Every format carries the edited size, 310 by 220, not the file's original size.
        EXPECT_EQ(SizeOf(download->body), std::make_pair(310, 220));
    }
    const auto bad = server_->Get(session_ + "/download?format=gif");
    ASSERT_TRUE(bad);
    // GIF is not a download format and gets 400.
    EXPECT_EQ(bad->status, 400);
}

}  // namespace
}  // namespace kestrow::test
