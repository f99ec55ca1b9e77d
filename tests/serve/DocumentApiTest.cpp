// A session's document through the API: opening an image of the folder, its
// size, resolution and history, a scaled preview, and runs with typed items.
#include "ServerProcess.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <fstream>
#include <iterator>
#include <thread>

namespace kestrow::test {
namespace {

// Fixture for the document endpoints; each test goes through the session path held in session_ on
// the server held in server_, and reads the session's files through folder_.
class DocumentApi : public ServedSessionSuite {
protected:
    // Opens a file of the folder by name and returns the answer's JSON. A missing answer or a
    // status other than 200 is recorded as a failure, but the test still gets the JSON back and
    // goes on checking its fields.
    nlohmann::json Open(const std::string& name) const
    {
        const auto result = server_->Post(session_ + "/open", {{"name", name}});
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that
        // return void, and this one returns the JSON.
        EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
        return JsonOf(result);
    }

};

// The answer to opening must describe the document fully: the same JSON comes back from a later
// GET of the document.
TEST_F(DocumentApi, OpenedImageShowsItsSizeResolutionAndNoHistoryYet)
{
    const nlohmann::json opened = Open("photo.png");
    EXPECT_EQ(opened["name"], "photo.png");
    EXPECT_EQ(opened["width"], 300);
    EXPECT_EQ(opened["height"], 200);
    // The resolution is a floating value, so it is compared within 0.05 of 150 rather than
    // exactly.
    EXPECT_NEAR(opened["ppi"].get<double>(), 150, 0.05);
    const auto document = server_->Get(session_ + "/document");
    ASSERT_TRUE(document);
    EXPECT_EQ(JsonOf(document), opened);
}

// fake.png is a file of the folder that is not an image. Refusing it must not end or spoil the
// session: photo.png still opens in the same session afterwards.
TEST_F(DocumentApi, AFileThatIsNoImageIsRefusedAndTheSessionGoesOn)
{
    const auto result = server_->Post(session_ + "/open", {{"name", "fake.png"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    // value("error", "") gives an empty string when the key is missing, so the find fails and the
    // test fails unless the error names the file.
    EXPECT_NE(JsonOf(result).value("error", "").find("fake.png"), std::string::npos) << result->body;
    EXPECT_EQ(Open("photo.png")["width"], 300);
}

TEST_F(DocumentApi, AnUploadedImageOpensAndOtherUploadsAreRefused)
{
    std::ifstream file(folder_->Path() + "/photo.png", std::ios::binary);
    // Reads the whole photo into memory, so the cases below can send it whole, halved or under
    // other names.
    const std::string photo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Checks that the file was really read before half of it is used as a truncated image.
    ASSERT_GT(photo.size(), 8u);
    auto client = server_->Client();
    // Sends raw bytes as an octet stream with the session's token header. server_->Post is not
    // used because elsewhere it only ever takes a JSON body.
    const auto upload = [&](const std::string& query, const std::string& bytes) {
        return client->Post((session_ + "/upload" + query).c_str(), server_->TokenHeader(), bytes,
                            "application/octet-stream");
    };
    struct Case {
        const char* what;
        std::string query;
        std::string bytes;
        int status;
    };
    // Each case breaks one rule: content that is no image, an incomplete image, a missing name,
    // the wrong extension, a name with no stem, and an empty body. Every case expects 400.
    const Case refused[] = {
        {"text named as an image", "?name=notes.png", "these are notes, not pixels\n", 400},
        {"a truncated image", "?name=cut.png", photo.substr(0, photo.size() / 2), 400},
        {"no name", "", photo, 400},
        {"a name without an image's extension", "?name=photo.txt", photo, 400},
        {"a name that is all extension", "?name=.png", photo, 400},
        {"nothing at all", "?name=empty.png", "", 400},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const auto result = upload(c.query, c.bytes);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status) << result->body;
        // Every refusal must carry a non-empty error text, not only the status.
        EXPECT_FALSE(JsonOf(result).value("error", "").empty()) << result->body;
    }
    // None of them opened anything; the photo itself does, whatever the
    // name's folder part says.
    EXPECT_EQ(server_->Get(session_ + "/document")->status, 409);
    const auto opened = upload("?name=../../etc/mine.png", photo);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->status, 200) << opened->body;
    EXPECT_EQ(JsonOf(opened)["width"], 300);
    EXPECT_EQ(JsonOf(opened)["height"], 200);
    // Only the last part of the path is kept as the document's name, so "../../etc/mine.png" opens
    // as "mine.png".
    EXPECT_EQ(JsonOf(opened)["name"], "mine.png");
}

TEST_F(DocumentApi, ATruncatedImageOfTheFolderOpensButItsPreviewSaysItIsBroken)
{
    // Opening reads the header only; the pixels are read for the preview.
    const nlohmann::json opened = Open("cut.png");
    EXPECT_EQ(opened["width"], 300);
    // Both the default preview and the JPEG one must report the broken file, so no encoder hides
    // the read failure.
    const std::string previews[] = {"/preview", "/preview?format=jpeg"};
    for (const std::string& preview : previews) {
        const auto untouched = server_->Get(session_ + preview);
        ASSERT_TRUE(untouched);
        // 422 tells a file that cannot be decoded apart from a bad request (400) or a missing
        // document (409).
        EXPECT_EQ(untouched->status, 422) << preview;
        EXPECT_NE(JsonOf(untouched).value("error", "").find("truncated or corrupt"), std::string::npos)
            << untouched->body;
    }
    // The same once a canvas change has made it a pipeline.
    ASSERT_EQ(server_->Post(session_ + "/run", {{"items", {"top=2"}}})->status, 200);
    // Even after a canvas change, rendering the preview still reads the broken pixels and fails
    // the same way.
    const auto changed = server_->Get(session_ + "/preview");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 422) << changed->body;
    // A failed preview leaves the document open.
    EXPECT_EQ(server_->Get(session_ + "/document")->status, 200);
}

TEST_F(DocumentApi, PreviewIsScaledToFitTheBoxAndNeverEnlarged)
{
    // libvips is started in the test process too, because the test decodes the preview bytes
    // itself.
    host::StartVips();
    Open("photo.png");
    struct Case {
        std::string query;
        const char* type;
        int width, height;
    };
    // The photo is 300 by 200 and the box limits the longer side. With box 150 the scale is 0.5,
    // giving 150 by 100. With box 60 it is 0.2, giving 60 by 40. With box 4000 the size stays 300
    // by 200, since a preview is never enlarged. With no box the preview has the full size.
    const Case cases[] = {
        {"?box=150", "image/png", 150, 100},
        {"?box=60&format=jpeg", "image/jpeg", 60, 40},
        {"?box=4000", "image/png", 300, 200},
        {"", "image/png", 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto result = server_->Get(session_ + "/preview" + c.query);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
        const vips::VImage preview = vips::VImage::new_from_buffer(result->body, "");
        EXPECT_EQ(preview.width(), c.width);
        EXPECT_EQ(preview.height(), c.height);
        EXPECT_EQ(preview.bands(), 3);
        // The mean stays near 90 at every scale, so scaling keeps the picture's content and does
        // not, for example, blank it.
        EXPECT_NEAR(preview.avg(), 90, 1);
    }
    // Refused queries: a zero box, a box above the largest accepted, a negative box, a number in
    // exponent notation, and an unknown format. Each one gets 400 with an error.
    for (const char* query : {"?box=0", "?box=5000", "?box=-3", "?box=1e3", "?format=gif"}) {
        const auto result = server_->Get(session_ + "/preview" + query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << query;
        EXPECT_TRUE(JsonOf(result).contains("error")) << query;
    }
}

// The page asks for "auto": a photo comes as a JPEG, a tenth of a PNG's
// bytes; pixels with alpha come as a PNG so that transparency still shows.
// Both before a canvas change (from the file) and after (from the canvas).
TEST_F(DocumentApi, AutoPreviewIsAJpegForAnOpaqueImageAndAPngWhereTransparencyMustShow)
{
    host::StartVips();
    // Builds a 120 by 80 four-band PNG in memory. Black plus the constant gives every pixel 200,
    // 40, 40 with alpha 128 of 255, so it is half transparent.
    void* png = nullptr;
    size_t size = 0;
    (vips::VImage::black(120, 80, vips::VImage::option()->set("bands", 4)) + std::vector<double>{200, 40, 40, 128})
        .cast(VIPS_FORMAT_UCHAR)
        .write_to_buffer(".png", &png, &size);
    // The buffer was allocated by libvips, so it is copied into a string and then released with
    // g_free.
    const std::string translucent(static_cast<const char*>(png), size);
    g_free(png);
    struct Case {
        const char* what;
        std::string type;
        int bands;
    };
    // Asks for an auto preview in a 64 box. Every image used here is wider than tall (300 by 200
    // or 220, 120 by 80 or 100), so the width is always 64.
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        const auto result = server_->Get(session_ + "/preview?box=64&format=auto");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
        const vips::VImage preview = vips::VImage::new_from_buffer(result->body, "");
        EXPECT_EQ(preview.bands(), c.bands);
        EXPECT_EQ(preview.width(), 64);
    };
    Open("photo.png");
    check({"an opaque file", "image/jpeg", 3});
    // A top margin turns the document into a canvas, so the next check covers a preview built from
    // the canvas rather than from the file.
    ASSERT_EQ(server_->Post(session_ + "/run", {{"items", {"top=20"}}})->status, 200);
    check({"an opaque canvas with margins", "image/jpeg", 3});

    // Uploading opens the translucent image as the session's document, replacing the photo.
    const auto uploaded = server_->Client()->Post((session_ + "/upload?name=clear.png").c_str(),
                                                  server_->TokenHeader(), translucent, "application/octet-stream");
    ASSERT_TRUE(uploaded);
    ASSERT_EQ(uploaded->status, 200) << uploaded->body;
    check({"a file with alpha", "image/png", 4});
    ASSERT_EQ(server_->Post(session_ + "/run", {{"items", {"top=20"}}})->status, 200);
    check({"a canvas with alpha and margins", "image/png", 4});
}

TEST_F(DocumentApi, RunWithTypedMarginsGrowsTheCanvasAndAddsAHistoryState)
{
    Open("photo.png");
    // Margins are added on one side only: 300 plus 10 on the left gives 310, and 200 plus 20 on
    // top gives 220. The run records one history state.
    const auto result = server_->Post(session_ + "/run", {{"items", {"top=20", "left=10", "units=pixels"}}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    const nlohmann::json run = JsonOf(result);
    EXPECT_EQ(run["succeeded"], true);
    EXPECT_EQ(run["failures"], nlohmann::json::array());
    EXPECT_EQ(run["document"]["width"], 310);
    EXPECT_EQ(run["document"]["height"], 220);
    ASSERT_EQ(run["document"]["history"].size(), 1u);
    // The run's report and the document both hold the same history.
    EXPECT_EQ(run["report"]["history"], run["document"]["history"]);
    // The preview shows the new canvas.
    const auto preview = server_->Get(session_ + "/preview?box=1000");
    ASSERT_TRUE(preview);
    const vips::VImage image = vips::VImage::new_from_buffer(preview->body, "");
    // A box of 1000 is larger than the canvas, so the preview shows the canvas at its full new
    // size.
    EXPECT_EQ(image.width(), 310);
    EXPECT_EQ(image.height(), 220);
}

TEST_F(DocumentApi, ACommandTheEditorRefusesSaysWhyAndChangesNothing)
{
    Open("photo.png");
    // The request itself is well formed, so the status is 200. The editor's refusal shows only in
    // succeeded and failures.
    const auto result = server_->Post(session_ + "/run", {{"items", {"top=300000"}}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    const nlohmann::json run = JsonOf(result);
    EXPECT_EQ(run["succeeded"], false);
    ASSERT_FALSE(run["failures"].empty()) << result->body;
    EXPECT_NE(run["failures"][0].get<std::string>().find("refused"), std::string::npos) << result->body;
    // After a refusal the size is unchanged and the history is still empty.
    EXPECT_EQ(run["document"]["width"], 300);
    EXPECT_EQ(run["document"]["height"], 200);
    EXPECT_EQ(run["document"]["history"], nlohmann::json::array());
}

TEST_F(DocumentApi, BadItemsAreRefusedAndChangeNothing)
{
    Open("photo.png");
    // Malformed bodies: a value that is not a number, a key with no value, items as a string
    // instead of an array, a number inside the array, and dialog given as a string. Unlike an
    // editor refusal, these get 400 before anything runs.
    const nlohmann::json bad[] = {
        {{"items", {"top=twenty"}}},
        {{"items", {"nosuchkey"}}},
        {{"items", "top=20"}},
        {{"items", {20}}},
        {{"items", {"top=20"}}, {"dialog", "yes"}},
    };
    for (const nlohmann::json& body : bad) {
        SCOPED_TRACE(body.dump());
        const auto result = server_->Post(session_ + "/run", body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << result->body;
        EXPECT_TRUE(JsonOf(result).contains("error"));
    }
    // After all the refused bodies, the document is still the untouched photo with no history.
    const nlohmann::json document = JsonOf(server_->Get(session_ + "/document"));
    EXPECT_EQ(document["width"], 300);
    EXPECT_EQ(document["height"], 200);
    EXPECT_EQ(document["history"], nlohmann::json::array());
}

TEST_F(DocumentApi, SessionsRunningAtOnceChangeOnlyTheirOwnDocuments)
{
    // As many sessions as the server takes by default, each with its own commands.
    constexpr int kSessions = 8;
    // Fifty runs per session give enough overlap between threads for cross-talk to show in the
    // sizes.
    constexpr int kRuns = 50;
    // Session 0 is the fixture's own session; the other seven are created here.
    std::vector<std::string> sessions = {session_};
    for (int i = 1; i < kSessions; ++i) sessions.push_back("/api/sessions/" + server_->NewSession());
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so the vector needs no lock. An empty string means the
    // thread had no failure.
    std::vector<std::string> failures(kSessions);
    for (int i = 0; i < kSessions; ++i) {
        // i is captured by value so that each thread keeps its own index while the loop moves on.
        threads.emplace_back([&, i] {
            const std::string& session = sessions[i];
            auto result = server_->Post(session + "/open", {{"name", "photo.png"}});
            if (!result || result->status != 200) {
                failures[i] = "open failed";
                return;
            }
            // Session i adds i + 1 pixels at the top on each run.
            for (int run = 0; run < kRuns; ++run) {
                result = server_->Post(session + "/run", {{"items", {"top=" + std::to_string(i + 1), "units=pixels"}}});
                if (!result || result->status != 200) {
                    failures[i] = "run " + std::to_string(run) + " failed: " + (result ? result->body : "no answer");
                    return;
                }
            }
        });
    }
    // All threads are joined before any result is read.
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kSessions; ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        EXPECT_EQ(failures[i], "");
        const nlohmann::json document = JsonOf(server_->Get(sessions[i] + "/document"));
        EXPECT_EQ(document["width"], 300);
        // For example, session 2 adds 3 pixels on each of 50 runs: 200 + 150 = 350. Width stays
        // 300 because only the top grows.
        EXPECT_EQ(document["height"], 200 + kRuns * (i + 1));
        EXPECT_EQ(document["history"].size(), static_cast<size_t>(kRuns));
    }
    // Ends only the sessions this test created.
    for (int i = 1; i < kSessions; ++i) server_->EndSession(sessions[i]);
}

}  // namespace
}  // namespace kestrow::test
