/*
 * Builds the test fixtures: ServedFolder lays out a temporary folder of images with libvips and
 * removes it when destroyed. ServerProcess starts the command through serve::ServedProcess and
 * sends each request through a new client carrying the token header. JsonOf turns an answer into
 * JSON without throwing, so tests can check its shape first.
 */
#include "ServerProcess.h"

#include "image/VipsStart.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kestrow::test {

ServedFolder::ServedFolder()
{
    host::StartVips();
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array; images sit
    // one level down so outside.png can lie beside the folder.
    char pattern[] = "/tmp/kestrow-serve-XXXXXX";
    base_ = ::mkdtemp(pattern);
    path_ = base_ + "/images";
    outside_ = base_ + "/outside.png";
    std::filesystem::create_directories(path_ + "/sub");
    // vips keeps resolution in pixels per millimetre: 150 / 25.4 ≈ 5.91, the 150 ppi the header
    // names.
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
    // Only the first size / 2 bytes are written, so cut.png is a PNG cut short; g_free releases
    // the buffer vips handed back.
    std::ofstream(path_ + "/cut.png", std::ios::binary).write(static_cast<const char*>(png), size / 2);
    g_free(png);
    std::filesystem::create_symlink(outside_, path_ + "/escape.png");
    // A relative target, resolved inside the folder, while escape.png points at the absolute
    // outside_ path.
    std::filesystem::create_symlink("photo.png", path_ + "/inside.png");
}

ServedFolder::~ServedFolder()
{
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing; removing base_ takes outside.png
    // with it.
    std::filesystem::remove_all(base_, ignored);
}

ServerProcess::ServerProcess(const std::string& folder, const std::vector<std::string>& options)
    : process_(KESTROW_COMMAND, folder, options)
{
    // Not fatal here: Port() stays 0, which the suites' SetUp then asserts against.
    if (!process_.Started()) ADD_FAILURE() << process_.Error();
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
    // With exceptions off, a body that does not parse gives nlohmann's discarded value instead of
    // throwing, so callers test is_object() first.
    return nlohmann::json::parse(result->body, nullptr, false);
}

}  // namespace kestrow::test
