// `kestrow serve --port 0` started as a process for a test, the address and
// token it printed, an HTTP client for it, and a folder of images to serve.
#pragma once

#include "serve/ServedProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kestrow::test {

// A temporary folder holding photo.png (300 x 200 at 150 ppi), fake.png
// (text, not an image), cut.png (the first half of a PNG), sub/inner.png, escape.png (a link to outside.png,
// which lies beside the folder) and inside.png (a link to photo.png).
class ServedFolder {
public:
    ServedFolder();
    ~ServedFolder();
    const std::string& Path() const { return path_; }
    const std::string& Outside() const { return outside_; }

private:
    std::string base_;
    std::string path_;
    std::string outside_;
};

class ServerProcess {
public:
    // Starts kestrow serve FOLDER --port 0 with `options`; fails the test
    // (and leaves Port() 0) when no address line comes within 20 seconds.
    ServerProcess(const std::string& folder, const std::vector<std::string>& options = {});

    int Port() const { return process_.Port(); }
    const std::string& Token() const { return process_.Token(); }
    const std::string& AddressLine() const { return process_.AddressLine(); }
    // What the server wrote to its standard error so far (read without waiting long).
    std::string Errors() { return process_.Errors(); }
    bool Running() { return process_.Running(); }
    // SIGKILL: the server ends without a chance to stop what it started.
    void Kill() { process_.Kill(); }

    // A client without the token: requests give it with TokenHeader().
    std::unique_ptr<httplib::Client> Client() const { return process_.Client(); }
    httplib::Headers TokenHeader() const { return {{"X-Kestrow-Token", Token()}}; }

    // A new session's name; fails the test when none is made.
    std::string NewSession() const;
    // Ends a session ("/api/sessions/ID"), freeing its place under the cap.
    void EndSession(const std::string& path) const;
    // POST with a JSON body to `path`, with the token.
    httplib::Result Post(const std::string& path, const nlohmann::json& body) const;
    httplib::Result Get(const std::string& path) const;

private:
    serve::ServedProcess process_;
};

// The JSON body of an answer; null when it is not JSON.
nlohmann::json JsonOf(const httplib::Result& result);

// One server over one served folder for all the tests of a suite.
class ServedSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<ServedFolder>();
        server_ = std::make_unique<ServerProcess>(folder_->Path());
    }
    static void TearDownTestSuite()
    {
        server_.reset();
        folder_.reset();
    }
    void SetUp() override { ASSERT_NE(server_->Port(), 0); }

    static inline std::unique_ptr<ServedFolder> folder_;
    static inline std::unique_ptr<ServerProcess> server_;
};

// The same, each test with an editor session of its own.
class ServedSessionSuite : public ServedSuite {
protected:
    void SetUp() override
    {
        ServedSuite::SetUp();
        if (HasFatalFailure()) return;
        session_ = "/api/sessions/" + server_->NewSession();
    }
    void TearDown() override
    {
        if (server_->Port() != 0 && !session_.empty()) server_->EndSession(session_);
    }

    std::string session_;
};

}  // namespace kestrow::test
