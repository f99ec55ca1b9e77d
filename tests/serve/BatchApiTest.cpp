// The recorded step played as a batch over the served folder: the outputs
// and counts, names of the outputs' folder that are refused, a batch with
// no step, reruns that skip or replace, batches stopped on request, with
// their session and with the server, capped server-wide, and a session
// kept while its batch runs.
#include "ServerProcess.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

namespace kestrow::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The width and height of an image file, read by libvips; {0, 0} when it is none.
std::pair<int, int> SizeOfFile(const std::string& path)
{
    host::StartVips();
    try {
        const vips::VImage image = vips::VImage::new_from_file(path.c_str());
        return {image.width(), image.height()};
    } catch (const vips::VError&) {
        return {0, 0};
    }
}

// The names of the files in `folder`, sorted; empty when there is no such folder.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A session that has recorded "top 20, left 10 pixels" on photo.png.
std::string SessionWithStep(const ServerProcess& server)
{
    const std::string session = "/api/sessions/" + server.NewSession();
    EXPECT_EQ(server.Post(session + "/open", {{"name", "photo.png"}})->status, 200);
    const auto run = server.Post(session + "/run", {{"items", {"top=20", "left=10", "units=pixels"}}});
    EXPECT_TRUE(run && JsonOf(run).value("succeeded", false)) << (run ? run->body : "no answer");
    return session;
}

// Starts a batch; its progress, after checking the answer's status.
nlohmann::json StartBatch(const ServerProcess& server, const std::string& session, const nlohmann::json& body,
                          int status = 202)
{
    const auto started = server.Post(session + "/batch", body);
    EXPECT_TRUE(started);
    if (!started) return nullptr;
    EXPECT_EQ(started->status, status) << body.dump() << ": " << started->body;
    return JsonOf(started);
}

// The batch's progress once it has a summary; fails the test after a minute.
nlohmann::json FinishedBatch(const ServerProcess& server, const std::string& session)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        const nlohmann::json progress = JsonOf(server.Get(session + "/batch"));
        if (!progress.is_object()) break;
        if (!progress["summary"].is_null()) {
            EXPECT_EQ(progress["running"], false) << progress.dump();
            return progress;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the batch did not end within a minute";
    return nullptr;
}

// The shared folder with a JPEG beside the PNGs and a file that is no image
// by its name: photo.png, wide.jpg and the broken cut.png and fake.png are
// the batch's; notes.txt, sub/inner.png, escape.png (a link out of the
// folder) and inside.png (a second name of photo.png) are not.
class BatchApi : public ServedSuite {
protected:
    static void SetUpTestSuite()
    {
        ServedSuite::SetUpTestSuite();
        host::StartVips();
        (vips::VImage::black(120, 80, vips::VImage::option()->set("bands", 3)) + 200)
            .cast(VIPS_FORMAT_UCHAR)
            .write_to_file((folder_->Path() + "/wide.jpg").c_str());
        std::ofstream(folder_->Path() + "/notes.txt") << "not an image\n";
    }
    std::string Out(const std::string& name) const { return folder_->Path() + "/" + name; }
};

TEST_F(BatchApi, TheStepIsPlayedOnEveryImageOfTheFolderWithEachFailureAndItsReason)
{
    const std::string session = SessionWithStep(*server_);
    const nlohmann::json started = StartBatch(*server_, session, nlohmann::json::object());
    // The total is the plan's from the first answer on.
    EXPECT_EQ(started["total"], 4) << started.dump();
    EXPECT_EQ(started["folder"], "kestrow");

    const nlohmann::json end = FinishedBatch(*server_, session);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["total"], 4);
    EXPECT_EQ(end["done"], 2);
    EXPECT_EQ(end["failed"], 2);
    EXPECT_EQ(end["skipped"], 0);
    EXPECT_EQ(end["summary"]["done"], 2) << end.dump();
    EXPECT_EQ(end["summary"]["interrupted"], false);
    EXPECT_FALSE(end["summary"].contains("error")) << end.dump();
    std::map<std::string, std::string> failures;
    for (const auto& failure : end["failures"]) failures[failure["input"]] = failure["reason"];
    ASSERT_EQ(failures.size(), 2u) << end.dump();
    EXPECT_FALSE(failures["cut.png"].empty()) << end.dump();
    EXPECT_FALSE(failures["fake.png"].empty()) << end.dump();

    // Each in its own format, grown by the step; nothing else, and nothing half-written.
    EXPECT_EQ(FilesIn(Out("kestrow")), (std::vector<std::string>{"photo.png", "wide.jpg"}));
    EXPECT_EQ(SizeOfFile(Out("kestrow/photo.png")), std::make_pair(310, 220));
    EXPECT_EQ(SizeOfFile(Out("kestrow/wide.jpg")), std::make_pair(130, 100));
    EXPECT_EQ(SizeOfFile(Out("photo.png")), std::make_pair(300, 200));
}

TEST_F(BatchApi, ARerunSkipsWhatExistsUnlessToldToReplaceAndTakesTheFormatAsked)
{
    const std::string session = SessionWithStep(*server_);
    StartBatch(*server_, session, {{"folder", "again"}});
    ASSERT_EQ(FinishedBatch(*server_, session)["done"], 2);
    const auto written = fs::last_write_time(Out("again/photo.png"));

    struct Case {
        nlohmann::json body;
        int done, skipped;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{{"folder", "again"}}, 0, 2, {"photo.png", "wide.jpg"}},
        {{{"folder", "again"}, {"overwrite", true}}, 2, 0, {"photo.png", "wide.jpg"}},
        {{{"folder", "again"}, {"format", "png"}}, 1, 1, {"photo.png", "wide.jpg", "wide.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump());
        StartBatch(*server_, session, c.body);
        const nlohmann::json end = FinishedBatch(*server_, session);
        ASSERT_TRUE(end.is_object());
        EXPECT_EQ(end["done"], c.done) << end.dump();
        EXPECT_EQ(end["skipped"], c.skipped) << end.dump();
        EXPECT_EQ(end["failed"], 2) << end.dump();
        EXPECT_EQ(FilesIn(Out("again")), c.files);
        if (c.skipped == 2) {
            EXPECT_EQ(fs::last_write_time(Out("again/photo.png")), written);
        }
    }
    EXPECT_EQ(SizeOfFile(Out("again/wide.png")), std::make_pair(130, 100));
}

TEST_F(BatchApi, OutputFoldersOtherThanOnePlainNameInsideTheFolderAndBadOptionsAreRefused)
{
    const std::string session = SessionWithStep(*server_);
    fs::create_directory(Out("real"));
    fs::create_directory_symlink(Out("real"), Out("linked"));
    for (const nlohmann::json& body : {
             nlohmann::json({{"folder", ""}}),
             nlohmann::json({{"folder", "a/b"}}),
             nlohmann::json({{"folder", "a\\b"}}),
             nlohmann::json({{"folder", ".."}}),
             nlohmann::json({{"folder", "."}}),
             nlohmann::json({{"folder", "../out"}}),
             nlohmann::json({{"folder", "/tmp"}}),
             nlohmann::json({{"folder", ".hidden"}}),
             nlohmann::json({{"folder", "photo.png"}}),  // a file
             nlohmann::json({{"folder", "linked"}}),     // a link to a folder inside
             nlohmann::json({{"folder", "escape.png"}}),  // a link out
             nlohmann::json({{"folder", std::string(300, 'a')}}),
             nlohmann::json({{"folder", 3}}),
             nlohmann::json({{"overwrite", "yes"}}),
             nlohmann::json({{"format", "gif"}}),
             nlohmann::json({{"format", ".png"}}),
             nlohmann::json({{"format", 1}}),
         }) {
        SCOPED_TRACE(body.dump());
        const nlohmann::json refused = StartBatch(*server_, session, body, 400);
        EXPECT_FALSE(refused.value("error", "").empty());
    }
    // None started, and nothing was made beside the folder or through the link.
    EXPECT_EQ(server_->Get(session + "/batch")->status, 404);
    EXPECT_FALSE(fs::exists(fs::path(folder_->Path()).parent_path() / "out"));
    EXPECT_TRUE(FilesIn(Out("real")).empty());
}

TEST_F(BatchApi, ABatchNeedsARecordedStep)
{
    const std::vector<std::string> before = FilesIn(folder_->Path());
    const std::string session = "/api/sessions/" + server_->NewSession();
    const nlohmann::json refused = StartBatch(*server_, session, nlohmann::json::object(), 409);
    EXPECT_NE(refused.value("error", "").find("no step"), std::string::npos) << refused.dump();
    ASSERT_EQ(server_->Post(session + "/open", {{"name", "photo.png"}})->status, 200);
    StartBatch(*server_, session, nlohmann::json::object(), 409);
    EXPECT_EQ(server_->Get(session + "/batch")->status, 404);
    EXPECT_EQ(FilesIn(folder_->Path()), before);
    server_->EndSession(session);
}

// A folder of 40 large images, slow enough to stop a batch in the middle.
class SlowFolder {
public:
    static constexpr int kImages = 40;
    SlowFolder()
    {
        host::StartVips();
        const std::string first = folder_.Path() + "/large-00.png";
        (vips::VImage::black(2400, 1800, vips::VImage::option()->set("bands", 3)) + 120)
            .cast(VIPS_FORMAT_UCHAR)
            .write_to_file(first.c_str());
        for (int i = 1; i < kImages; ++i) {
            const std::string name = std::string("/large-") + (i < 10 ? "0" : "") + std::to_string(i) + ".png";
            fs::copy_file(first, folder_.Path() + name);
        }
    }
    const std::string& Path() const { return folder_.Path(); }
    // Images in the batch: the large ones, photo.png and the broken two.
    static constexpr int kTotal = kImages + 3;
    // The outputs a whole batch writes: the broken two have none.
    static constexpr size_t kOutputs = kImages + 1;

private:
    ServedFolder folder_;
};

// Waits until `out` holds at least one finished output.
bool SomeOutputIn(const std::string& out)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        for (const std::string& name : FilesIn(out))
            if (name.rfind("large-", 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// No temporary file of a save is left in `out`, and it holds fewer outputs
// than a whole batch writes, the same number a second later.
void ExpectStoppedCleanly(const std::string& out)
{
    const std::vector<std::string> files = FilesIn(out);
    for (const std::string& name : files) EXPECT_EQ(name.find(".kestrow-"), std::string::npos) << name;
    EXPECT_LT(files.size(), SlowFolder::kOutputs);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(FilesIn(out), files);
}

// Waits up to a minute until no process's command line names `text`.
bool NoProcessNames(const std::string& text)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        bool named = false;
        std::error_code error;
        for (fs::directory_iterator it("/proc", error), end; !error && it != end && !named; it.increment(error)) {
            const std::string pid = it->path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream in(it->path() / "cmdline", std::ios::binary);
            const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            named = line.find(text) != std::string::npos;
        }
        if (!named) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(BatchLife, ABatchStopsWhenAskedWhenItsSessionEndsAndWhenTheServerStopsOrIsKilled)
{
    SlowFolder folder;
    const std::string out = folder.Path() + "/kestrow";
    enum class How { Request, SessionEnds, ServerStops, ServerKilled };
    for (const How how : {How::Request, How::SessionEnds, How::ServerStops, How::ServerKilled}) {
        SCOPED_TRACE(static_cast<int>(how));
        fs::remove_all(out);
        auto server = std::make_unique<ServerProcess>(folder.Path());
        ASSERT_NE(server->Port(), 0);
        const std::string session = SessionWithStep(*server);
        StartBatch(*server, session, nlohmann::json::object());
        ASSERT_TRUE(SomeOutputIn(out));
        if (how == How::Request) {
            // One batch at a time in a session.
            StartBatch(*server, session, nlohmann::json::object(), 409);
            const auto stop = server->Client()->Delete((session + "/batch").c_str(), server->TokenHeader());
            ASSERT_TRUE(stop);
            EXPECT_EQ(stop->status, 200) << stop->body;
            const nlohmann::json end = FinishedBatch(*server, session);
            ASSERT_TRUE(end.is_object());
            EXPECT_EQ(end["summary"]["interrupted"], true) << end.dump();
            EXPECT_EQ(end["total"], SlowFolder::kTotal);
            // What it reported done is what is there.
            size_t written = 0;
            for (const std::string& name : FilesIn(out)) written += name.rfind("large-", 0) == 0 || name == "photo.png";
            EXPECT_EQ(end["done"], written) << end.dump();
            EXPECT_EQ(server->Post(session + "/batch/stop", nlohmann::json::object())->status, 409);
        } else if (how == How::SessionEnds) {
            server->EndSession(session);
        } else if (how == How::ServerStops) {
            server.reset();
        } else {
            // Nothing stops the batch: it finds nobody reading its lines.
            server->Kill();
            // Its inputs are named by their paths in the folder.
            ASSERT_TRUE(NoProcessNames(folder.Path() + "/large-")) << "the batch still runs";
        }
        ExpectStoppedCleanly(out);
    }
}

// The server's temporary folder, set for the servers started while it lives.
class ServerTemporaryFolder {
public:
    ServerTemporaryFolder()
    {
        char pattern[] = "/tmp/kestrow-serve-temp-XXXXXX";
        path_ = ::mkdtemp(pattern);
        const char* before = std::getenv("TMPDIR");
        if (before) before_ = before;
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~ServerTemporaryFolder()
    {
        if (before_) ::setenv("TMPDIR", before_->c_str(), 1);
        else ::unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::optional<std::string> before_;
};

// The step and the command's error stream have no names in the temporary
// folder, so a batch leaves nothing there even when the server is killed.
TEST(BatchLife, ARunningBatchHasNoFileInTheTemporaryFolder)
{
    SlowFolder folder;
    ServerTemporaryFolder temporary;
    ServerProcess server(folder.Path());
    ASSERT_NE(server.Port(), 0);
    const std::string session = SessionWithStep(server);
    StartBatch(server, session, nlohmann::json::object());
    ASSERT_TRUE(SomeOutputIn(folder.Path() + "/kestrow"));
    EXPECT_EQ(FilesIn(temporary.Path()), std::vector<std::string>{});
    ASSERT_EQ(server.Post(session + "/batch/stop", nlohmann::json::object())->status, 200);
    const nlohmann::json end = FinishedBatch(server, session);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["summary"]["interrupted"], true) << end.dump();
}

TEST(BatchLife, TheServerRunsTwoBatchesAtOnceAndRefusesAThirdWithAReason)
{
    SlowFolder folder;
    ServerProcess server(folder.Path());
    ASSERT_NE(server.Port(), 0);
    const std::string first = SessionWithStep(server), second = SessionWithStep(server), third = SessionWithStep(server);
    StartBatch(server, first, {{"folder", "first"}});
    StartBatch(server, second, {{"folder", "second"}});
    const nlohmann::json refused = StartBatch(server, third, {{"folder", "third"}}, 429);
    EXPECT_NE(refused.value("error", "").find("2 batches"), std::string::npos) << refused.dump();
    EXPECT_FALSE(fs::exists(folder.Path() + "/third"));
    // A place is free again once a batch has ended.
    ASSERT_EQ(server.Post(first + "/batch/stop", nlohmann::json::object())->status, 200);
    ASSERT_TRUE(FinishedBatch(server, first).is_object());
    StartBatch(server, third, {{"folder", "third"}});
}

TEST(BatchLife, ASessionRunningABatchIsNotIdleAndEndsOnlyAnIdleLimitAfterTheBatch)
{
    SlowFolder folder;
    ServerProcess server(folder.Path(), {"--idle", "1"});
    ASSERT_NE(server.Port(), 0);
    const std::string session = SessionWithStep(server);
    StartBatch(server, session, nlohmann::json::object());
    // Only the batch's progress is asked for, which is no use of the editor;
    // the batch takes seconds.
    const nlohmann::json end = FinishedBatch(server, session);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["summary"]["interrupted"], false) << end.dump();
    EXPECT_EQ(end["done"], SlowFolder::kOutputs) << end.dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_EQ(server.Get(session + "/batch")->status, 404);
}

}  // namespace
}  // namespace kestrow::test
