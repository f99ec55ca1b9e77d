// Who may use the server and what it lets out: the token on every API
// request, names that would leave the folder, the headers of every answer,
// and bad command lines.
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

namespace kestrow::test {
namespace {

// Uses the suite-wide server with no session of its own; tests that need one make it with
// NewSession.
class ServerAccess : public ServedSuite {
protected:

};

TEST_F(ServerAccess, EveryApiRequestNeedsTheRightToken)
{
    // A session is made first so that its paths can be tried with bad tokens below, and shown at
    // the end to have survived them.
    const std::string session = server_->NewSession();
    ASSERT_EQ(session.size(), 32u);
    // Same length as the real token, so a refusal cannot come from a length check alone; the
    // substr(1) row covers a token one character short.
    const std::string wrong(server_->Token().size(), '0');
    struct Case {
        const char* method;
        std::string path;
        httplib::Headers headers;
        int status;
    };
    // No token gives 401 and a wrong one gives 403, whether it comes as the X-Kestrow-Token header
    // or as the token query parameter; the last two rows show both ways accepted with the right
    // token.
    const Case cases[] = {
        {"GET", "/api/images", {}, 401},
        {"GET", "/api/images", {{"X-Kestrow-Token", wrong}}, 403},
        {"GET", "/api/images?token=" + wrong, {}, 403},
        {"GET", "/api/images", {{"X-Kestrow-Token", server_->Token().substr(1)}}, 403},
        {"POST", "/api/sessions", {}, 401},
        {"POST", "/api/sessions", {{"X-Kestrow-Token", wrong}}, 403},
        {"GET", "/api/sessions/" + session + "/document", {}, 401},
        {"GET", "/api/sessions/" + session + "/preview?token=" + wrong, {}, 403},
        {"DELETE", "/api/sessions/" + session, {{"X-Kestrow-Token", wrong}}, 403},
        {"GET", "/api/images?token=" + server_->Token(), {}, 200},
        {"GET", "/api/images", {{"X-Kestrow-Token", server_->Token()}}, 200},
    };
    auto client = server_->Client();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // Any method other than GET or POST is sent as DELETE; POST goes with an empty JSON body.
        httplib::Result result = std::string(c.method) == "GET"    ? client->Get(c.path.c_str(), c.headers)
                                 : std::string(c.method) == "POST" ? client->Post(c.path.c_str(), c.headers, "", "application/json")
                                                                   : client->Delete(c.path.c_str(), c.headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        const nlohmann::json body = JsonOf(result);
        ASSERT_TRUE(body.is_object()) << result->body;
        // Every refusal, 401 and 403 alike, must still be a JSON object with a string error.
        if (c.status >= 400) {
            EXPECT_TRUE(body.contains("error") && body["error"].is_string()) << result->body;
        }
    }
    // The session refused above is still there: a wrong token ended nothing.
    EXPECT_EQ(server_->Get("/api/sessions/" + session + "/document")->status, 409);
}

// The address line names only the loopback address and the port actually bound, with the token in
// the query.
TEST_F(ServerAccess, PrintsItsLoopbackAddressWithARandomToken)
{
    EXPECT_NE(server_->AddressLine().find(" at http://127.0.0.1:" + std::to_string(server_->Port()) + "/?token="),
              std::string::npos)
        << server_->AddressLine();
    // A second server over the same folder, stopped when it leaves scope at the end of the test;
    // with --port 0 it must get a port and a token of its own.
    ServerProcess other(folder_->Path());
    ASSERT_NE(other.Port(), 0);
    EXPECT_NE(other.Port(), server_->Port());
    EXPECT_NE(other.Token(), server_->Token());
    // One server's token opens nothing on the other.
    EXPECT_EQ(other.Client()->Get("/api/images", server_->TokenHeader())->status, 403);
}

TEST_F(ServerAccess, ListsOnlyTheFolderImagesThatStayInside)
{
    const auto result = server_->Get("/api/images");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    // The list is sorted by name and holds files that are no decodable image (fake.png, cut.png)
    // and the link that stays inside, but not escape.png, whose link leads out, nor anything in
    // sub.
    EXPECT_EQ(JsonOf(result)["images"], nlohmann::json({"cut.png", "fake.png", "inside.png", "photo.png"}));
}

TEST_F(ServerAccess, NamesThatLeaveTheFolderAreRefused)
{
    const std::string session = server_->NewSession();
    const std::string open = "/api/sessions/" + session + "/open";
    struct Case {
        std::string name;
        int status;
    };
    // Any name with "..", any absolute path and an empty name give 403; 404 is kept for names that
    // stay inside but do not name an image file.
    const Case cases[] = {
        {"../outside.png", 403},
        {"sub/../../outside.png", 403},
        {"sub/../photo.png", 403},  // no ".." at all, even one that comes back
        {folder_->Outside(), 403},
        {folder_->Path() + "/photo.png", 403},  // absolute, even inside
        {"/etc/passwd", 403},
        {"escape.png", 403},  // a link that leads out
        {"missing.png", 404},
        {"sub", 404},  // a folder, not an image
        {"", 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = server_->Post(open, {{"name", c.name}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        const nlohmann::json body = JsonOf(result);
        ASSERT_TRUE(body.is_object()) << result->body;
        EXPECT_TRUE(body.contains("error")) << result->body;
        // No width in the body shows that no document was opened.
        EXPECT_FALSE(body.contains("width")) << result->body;
    }
    // Nothing was opened by any of them; names inside still work, links inside too.
    EXPECT_EQ(server_->Get("/api/sessions/" + session + "/document")->status, 409);
    // sub/inner.png opens even though the list leaves it out, so listing and opening judge names
    // separately.
    for (const char* name : {"photo.png", "inside.png", "sub/inner.png"}) {
        const auto result = server_->Post(open, {{"name", name}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << name << ": " << result->body;
    }
}

TEST_F(ServerAccess, EveryAnswerCarriesTheSecurityHeaders)
{
    auto client = server_->Client();
    // The page and its script without a token, the API without and with one, an unknown page, and
    // an unknown session with the token; the checks after the loop index this order.
    const httplib::Result results[] = {
        client->Get("/"),
        client->Get("/app.js"),
        client->Get("/api/images"),
        client->Get("/api/images", server_->TokenHeader()),
        client->Get("/no/such/page"),
        client->Get("/api/sessions/00000000000000000000000000000000/document", server_->TokenHeader()),
    };
    for (const auto& result : results) {
        ASSERT_TRUE(result);
        SCOPED_TRACE(std::to_string(result->status) + " " + result->body.substr(0, 80));
        // The policy must forbid everything by default, allow scripts only from the server itself,
        // and name no unsafe-inline or unsafe-eval relaxation.
        const std::string policy = result->get_header_value("Content-Security-Policy");
        EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
        EXPECT_NE(policy.find("script-src 'self'"), std::string::npos);
        EXPECT_EQ(policy.find("unsafe"), std::string::npos);
        EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(result->get_header_value("Referrer-Policy"), "no-referrer");
        if (result->status >= 400) {
            EXPECT_TRUE(JsonOf(result).contains("error"));
        }
    }
    EXPECT_EQ(results[0]->status, 200);
    // The page loads app.js as a module script, which the script-src 'self' policy allows.
    EXPECT_NE(results[0]->body.find("<script type=\"module\" src=\"app.js\">"), std::string::npos);
    EXPECT_EQ(results[0]->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(results[1]->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    EXPECT_EQ(results[4]->status, 404);
    EXPECT_EQ(results[5]->status, 404);
}

// A page of another site whose name points at 127.0.0.1 sends its own name
// as the Host: the server refuses it before anything else.
TEST_F(ServerAccess, RequestsNamingAnotherHostAreRefused)
{
    const std::string port = std::to_string(server_->Port());
    // Any port but the real one; at 65535, adding one would leave the port range, so 1 is used
    // instead. For example, port 40000 gives 40001.
    const std::string other = std::to_string(server_->Port() == 65535 ? 1 : server_->Port() + 1);
    const std::pair<std::string, int> cases[] = {
        {"127.0.0.1:" + port, 200},
        {"localhost:" + port, 200},
        {"LocalHost:" + port, 200},
        {"[::1]:" + port, 200},
        {"localhost", 200},
        {"rebound.example:" + port, 403},
        {"127.0.0.1.rebound.example:" + port, 403},
        {"localhost:" + other, 403},
        {"", 403},
    };
    auto client = server_->Client();
    for (const auto& [host, status] : cases) {
        SCOPED_TRACE("Host: " + host);
        // Both the page and the API are checked, with a valid token, so a refusal can come only
        // from the Host.
        for (const char* path : {"/", "/api/images"}) {
            httplib::Headers headers = server_->TokenHeader();
            // httplib adds its own Host only when none is given, so this one is sent as it is,
            // over the same loopback connection.
            headers.emplace("Host", host);
            const auto result = client->Get(path, headers);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, status) << path;
            if (status == 403) {
                EXPECT_NE(JsonOf(result).value("error", "").find("loopback"), std::string::npos) << result->body;
            }
        }
    }
}

TEST_F(ServerAccess, MalformedRequestsGetAReasonAndTheServerKeepsGoing)
{
    const std::string session = server_->NewSession();
    const std::string base = "/api/sessions/" + session;
    auto client = server_->Client();
    struct Case {
        const char* what;
        httplib::Result result;
        int status;
    };
    // The array is built in order, so every request here is sent before any check runs; the 409s
    // for a run and a preview need every open above it to have failed.
    Case cases[] = {
        {"a body that is not JSON", client->Post((base + "/open").c_str(), server_->TokenHeader(), "{name:", "application/json"), 400},
        {"a JSON list", client->Post((base + "/open").c_str(), server_->TokenHeader(), "[1]", "application/json"), 400},
        {"no name", server_->Post(base + "/open", {{"file", "photo.png"}}), 400},
        {"a name that is a number", server_->Post(base + "/open", {{"name", 7}}), 400},
        {"a run before any image", server_->Post(base + "/run", {{"items", {"top=20"}}}), 409},
        {"a preview before any image", server_->Get(base + "/preview"), 409},
        {"a step with no dialog open", server_->Post(base + "/dialog/step", {{"words", {"click", "ok"}}}), 409},
        {"a body larger than the API reads", client->Post((base + "/run").c_str(), server_->TokenHeader(), std::string(200000, ' '), "application/json"), 413},
        {"an unknown session", server_->Get("/api/sessions/ffffffffffffffffffffffffffffffff/document"), 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.result);
        EXPECT_EQ(c.result->status, c.status);
        const nlohmann::json body = JsonOf(c.result);
        ASSERT_TRUE(body.is_object()) << c.result->body;
        // The reason must be a non-empty string, not just present.
        EXPECT_TRUE(body.contains("error") && !body["error"].get<std::string>().empty()) << c.result->body;
    }
    // After all of them, the same process still answers and the session can still open an image.
    EXPECT_TRUE(server_->Running());
    EXPECT_EQ(server_->Post(base + "/open", {{"name", "photo.png"}})->status, 200);
}

// The command's own output: one line and status 2 for what it cannot use.
int RunCommand(const std::string& arguments, std::string& output)
{
    // 2>&1 folds standard error into the pipe, so output holds everything the command printed.
    FILE* pipe = ::popen((std::string(KESTROW_COMMAND) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = ::pclose(pipe);
    // The exit status, or -1 when the command ended by a signal; a failed popen also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServeCommand, RefusesWhatItCannotServeInOneLine)
{
    // Each bad command line must exit with 2 and print one line that names what was refused; 70000
    // is above the largest port, 65535.
    const std::pair<const char*, const char*> cases[] = {
        {"serve /no/such/folder --port 0", "/no/such/folder"},
        {"serve /tmp --port 70000", "--port"},
        {"serve /tmp --port 0 --module /no/such/module.so", "module"},
        {"serve /tmp --port 0 --max-sessions 0", "--max-sessions"},
        {"serve /tmp --port 0 --listen 203.0.113.99", "cannot listen on 203.0.113.99"},
    };
    for (const auto& [arguments, mention] : cases) {
        SCOPED_TRACE(arguments);
        std::string output;
        EXPECT_EQ(RunCommand(arguments, output), 2);
        EXPECT_EQ(output.rfind("kestrow: ", 0), 0u) << output;
        // The first newline is the last character, so the output is exactly one line.
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
        EXPECT_NE(output.find(mention), std::string::npos) << output;
    }
}

TEST(ServeCommand, WarnsWhenListeningBeyondThisMachine)
{
    // A folder of its own, since this test starts its own servers instead of using a suite's.
    ServedFolder folder;
    ServerProcess loopback(folder.Path());
    ASSERT_NE(loopback.Port(), 0);
    EXPECT_EQ(loopback.Errors(), "");

    ServerProcess everywhere(folder.Path(), {"--listen", "0.0.0.0"});
    EXPECT_NE(everywhere.AddressLine().find("http://0.0.0.0:"), std::string::npos) << everywhere.AddressLine();
    const std::string errors = everywhere.Errors();
    EXPECT_EQ(errors.rfind("kestrow: warning: listening on 0.0.0.0", 0), 0u) << errors;
    // Reached from beyond, the machine may have any name.
    httplib::Client client("127.0.0.1", everywhere.Port());
    const auto page = client.Get("/", {{"Host", "workstation.example:" + std::to_string(everywhere.Port())}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

}  // namespace
}  // namespace kestrow::test
