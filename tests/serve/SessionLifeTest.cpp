// How sessions begin and end: a module that crashes ends its own session
// only, sessions are capped, idle ones end, and a page may end its own.
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace kestrow::test {
namespace {

TEST(SessionLife, AModuleCrashEndsThatSessionOnlyWithAReason)
{
    ServedFolder folder;
    ServerProcess server(folder.Path(), {"--module", KESTROW_CRASHING_MODULE});
    ASSERT_NE(server.Port(), 0);
    const std::string crashing = "/api/sessions/" + server.NewSession();
    const std::string bystander = "/api/sessions/" + server.NewSession();
    ASSERT_EQ(server.Post(crashing + "/open", {{"name", "photo.png"}})->status, 200);
    ASSERT_EQ(server.Post(bystander + "/open", {{"name", "photo.png"}})->status, 200);

    // Opening reaches no canvas event; the run does, and the module crashes there.
    const auto crash = server.Post(crashing + "/run", {{"items", {"top=20"}}});
    ASSERT_TRUE(crash);
    EXPECT_EQ(crash->status, 500);
    const std::string reason = JsonOf(crash).value("error", "");
    EXPECT_NE(reason.find("editor has stopped"), std::string::npos) << reason;
    EXPECT_NE(reason.find("crashed"), std::string::npos) << reason;

    // The session stays gone and says so; the server, the other session and new ones work.
    const auto after = server.Get(crashing + "/document");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 410);
    EXPECT_NE(JsonOf(after).value("error", "").find("crashed"), std::string::npos) << after->body;
    EXPECT_TRUE(server.Running());
    EXPECT_EQ(JsonOf(server.Get(bystander + "/document"))["width"], 300);
    const std::string fresh = "/api/sessions/" + server.NewSession();
    const auto opened = server.Post(fresh + "/open", {{"name", "photo.png"}});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200) << opened->body;
}

TEST(SessionLife, AModuleThatHangsIsStoppedAfterTheTimeoutAndOnlyItsSessionEnds)
{
    ServedFolder folder;
    ServerProcess server(folder.Path(), {"--module", KESTROW_HANGING_MODULE, "--worker-timeout", "2"});
    ASSERT_NE(server.Port(), 0);
    const std::string hanging = "/api/sessions/" + server.NewSession();
    const std::string bystander = "/api/sessions/" + server.NewSession();
    ASSERT_EQ(server.Post(hanging + "/open", {{"name", "photo.png"}})->status, 200);

    // 300000 more pixels is beyond the canvas limit: the editor refuses the
    // event, and this module then waits forever.
    const auto start = std::chrono::steady_clock::now();
    const auto hang = server.Post(hanging + "/run", {{"items", {"top=300000"}}});
    ASSERT_TRUE(hang);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_EQ(hang->status, 500);
    EXPECT_NE(JsonOf(hang).value("error", "").find("did not answer within 2 s"), std::string::npos) << hang->body;
    EXPECT_EQ(server.Get(hanging + "/document")->status, 410);
    const auto opened = server.Post(bystander + "/open", {{"name", "photo.png"}});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200) << opened->body;
}

TEST(SessionLife, UploadsAndImagesBeyondTheCapsAreRefused)
{
    ServedFolder folder;
    ServerProcess server(folder.Path(), {"--max-upload", "4000", "--max-pixels", "50000"});
    ASSERT_NE(server.Port(), 0);
    const std::string session = "/api/sessions/" + server.NewSession();
    // The photo has 300 x 200 = 60000 pixels, beyond the cap, read from its header.
    const auto large = server.Post(session + "/open", {{"name", "photo.png"}});
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 400);
    EXPECT_NE(JsonOf(large).value("error", "").find("pixels"), std::string::npos) << large->body;

    const auto oversized = server.Client()->Post((session + "/upload?name=big.png").c_str(), server.TokenHeader(),
                                                 std::string(5000, 'x'), "application/octet-stream");
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 413);
    EXPECT_TRUE(JsonOf(oversized).contains("error")) << oversized->body;
    // The session is untouched by either and goes on.
    EXPECT_EQ(server.Get(session + "/document")->status, 409);
    EXPECT_EQ(server.Get("/api/images")->status, 200);
}

// The upload folders under `temp`.
std::vector<std::string> UploadFolders(const std::string& temp)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp)) names.push_back(entry.path().filename());
    return names;
}

TEST(SessionLife, UploadsAreRemovedWhenTheirSessionOrTheServerEnds)
{
    ServedFolder folder;
    const std::string temp = folder.Path() + "/../temp";
    std::filesystem::create_directory(temp);
    std::ifstream file(folder.Path() + "/photo.png", std::ios::binary);
    const std::string photo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The server is started with its own temporary folder to look into.
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
    auto server = std::make_unique<ServerProcess>(folder.Path());
    before ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_NE(server->Port(), 0);
    const auto upload = [&](const std::string& session) {
        const auto result = server->Client()->Post((session + "/upload?name=mine.png").c_str(), server->TokenHeader(),
                                                   photo, "application/octet-stream");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
    };
    const std::string ended = "/api/sessions/" + server->NewSession();
    const std::string running = "/api/sessions/" + server->NewSession();
    upload(ended);
    upload(running);
    ASSERT_EQ(UploadFolders(temp).size(), 2u);
    // Uploads go there, never into the served folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/mine.png"));

    server->EndSession(ended);
    EXPECT_EQ(UploadFolders(temp).size(), 1u);
    // Stopped as a person stops it (SIGTERM), the server ends its sessions first.
    server.reset();
    EXPECT_EQ(UploadFolders(temp), std::vector<std::string>{});
}

TEST(SessionLife, SessionsBeyondTheCapAreRefusedUntilOneEnds)
{
    ServedFolder folder;
    ServerProcess server(folder.Path(), {"--max-sessions", "2"});
    ASSERT_NE(server.Port(), 0);
    const std::string first = server.NewSession();
    server.NewSession();
    const auto refused = server.Client()->Post("/api/sessions", server.TokenHeader(), "", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_NE(JsonOf(refused).value("error", "").find("2 sessions"), std::string::npos) << refused->body;

    const auto ended = server.Client()->Delete(("/api/sessions/" + first).c_str(), server.TokenHeader());
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 200);
    EXPECT_EQ(server.Get("/api/sessions/" + first + "/document")->status, 404);
    EXPECT_EQ(server.NewSession().size(), 32u);
}

TEST(SessionLife, IdleSessionsEndWhileUsedOnesStay)
{
    ServedFolder folder;
    ServerProcess server(folder.Path(), {"--idle", "2", "--max-sessions", "2"});
    ASSERT_NE(server.Port(), 0);
    const std::string idle = "/api/sessions/" + server.NewSession();
    const std::string used = "/api/sessions/" + server.NewSession();
    ASSERT_EQ(server.Post(used + "/open", {{"name", "photo.png"}})->status, 200);
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(server.Get(used + "/document")->status, 200);
    }
    const auto gone = server.Get(idle + "/document");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
    EXPECT_TRUE(JsonOf(gone).contains("error"));
    // Its place under the cap is free again.
    EXPECT_EQ(server.NewSession().size(), 32u);
}

}  // namespace
}  // namespace kestrow::test
