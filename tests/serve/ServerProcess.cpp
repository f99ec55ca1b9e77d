#include "ServerProcess.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace kestrow::test {

ServedFolder::ServedFolder()
{
    host::StartVips();
    char pattern[] = "/tmp/kestrow-serve-XXXXXX";
    base_ = ::mkdtemp(pattern);
    path_ = base_ + "/images";
    outside_ = base_ + "/outside.png";
    std::filesystem::create_directories(path_ + "/sub");
    const double perMm = 150 / 25.4;
    vips::VImage photo = (vips::VImage::black(300, 200, vips::VImage::option()->set("bands", 3)) + 90)
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(vips::VImage::option()->set("xres", perMm)->set("yres", perMm));
    photo.write_to_file((path_ + "/photo.png").c_str());
    photo.write_to_file(outside_.c_str());
    photo.write_to_file((path_ + "/sub/inner.png").c_str());
    std::ofstream(path_ + "/fake.png") << "this is text, not an image\n";
    void* png = nullptr;
    size_t size = 0;
    vips::VImage::gaussnoise(300, 200).cast(VIPS_FORMAT_UCHAR).write_to_buffer(".png", &png, &size);
    std::ofstream(path_ + "/cut.png", std::ios::binary).write(static_cast<const char*>(png), size / 2);
    g_free(png);
    std::filesystem::create_symlink(outside_, path_ + "/escape.png");
    std::filesystem::create_symlink("photo.png", path_ + "/inside.png");
}

ServedFolder::~ServedFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
}

ServerProcess::ServerProcess(const std::string& folder, const std::vector<std::string>& options)
{
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        ADD_FAILURE() << "cannot make pipes";
        return;
    }
    std::vector<std::string> words = {KESTROW_COMMAND, "serve", folder, "--port", "0"};
    words.insert(words.end(), options.begin(), options.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(KESTROW_COMMAND, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    ::fcntl(err_, F_SETFL, O_NONBLOCK);
    // The first line on standard output is the address.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd = {out_, POLLIN, 0};
        if (::poll(&fd, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    addressLine_ = line.substr(0, line.find('\n'));
    static const std::regex address(R"(^kestrow: serving .* at http://[^/]+:(\d+)/\?token=([0-9a-f]{48})$)");
    std::smatch match;
    if (!std::regex_match(addressLine_, match, address)) {
        ADD_FAILURE() << "kestrow serve printed no address line: \"" << addressLine_ << "\"; stderr: " << Errors();
        return;
    }
    port_ = std::stoi(match[1]);
    token_ = match[2];
}

ServerProcess::~ServerProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

std::string ServerProcess::Errors()
{
    std::string text;
    char buffer[4096];
    for (int i = 0; i < 5; ++i) {
        pollfd fd = {err_, POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0) break;
        const ssize_t n = ::read(err_, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

bool ServerProcess::Running()
{
    int status = 0;
    return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
}

std::unique_ptr<httplib::Client> ServerProcess::Client() const
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_read_timeout(60, 0);
    return client;
}

std::string ServerProcess::NewSession() const
{
    const auto result = Client()->Post("/api/sessions", TokenHeader(), "", "application/json");
    EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
    const nlohmann::json body = JsonOf(result);
    return body.is_object() ? body.value("session", "") : "";
}

void ServerProcess::EndSession(const std::string& path) const
{
    const auto result = Client()->Delete(path.c_str(), TokenHeader());
    EXPECT_TRUE(result && result->status == 200) << path;
}

httplib::Result ServerProcess::Post(const std::string& path, const nlohmann::json& body) const
{
    return Client()->Post(path.c_str(), TokenHeader(), body.dump(), "application/json");
}

httplib::Result ServerProcess::Get(const std::string& path) const { return Client()->Get(path.c_str(), TokenHeader()); }

nlohmann::json JsonOf(const httplib::Result& result)
{
    if (!result) return nullptr;
    return nlohmann::json::parse(result->body, nullptr, false);
}

}  // namespace kestrow::test
