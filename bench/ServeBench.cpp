// kestrow_serve_bench: how quickly `kestrow serve` answers a page, measured
// through its HTTP API on loopback, the way the page's script uses it.
//   - Dialog steps: the main dialog open over a photo, one character at a
//     time typed into the top margin ("2", "20", "201", "2", ...), each
//     answer checked for the typed text and a changed new-height label.
//   - Opening a large JPEG: the open request and the preview the page then
//     asks for (format=auto), fitted to the page's box, and the same as a
//     PNG; the preview is checked to be the box's size, never the photo's.
// It makes its photos with kestrow_photo, starts `kestrow serve --port 0`
// over them, prints the figures beside their goals, and stops the server.
// Exit status: 0 when everything ran and every check held (a goal missed is
// said, not failed), 1 otherwise, 2 for a bad command line.
#include "image/VipsStart.h"
#include "model/AsciiCase.h"
#include "serve/ServedProcess.h"
#include "serve/SpawnProgram.h"

#include <sys/wait.h>
#include <vips/vips.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Size {
    int width = 0, height = 0;
};

std::optional<Size> ParseSize(const std::string& text)
{
    int width = 0, height = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 1 || height < 1) return std::nullopt;
    return Size{width, height};
}

// The pixel size libvips reads from an encoded image's header; nothing when
// the bytes are not an image of the MIME `type` ("image/png" or "image/jpeg").
std::optional<Size> EncodedSize(const std::string& bytes, const std::string& type)
{
    const std::string want = type == "image/png" ? "png" : type == "image/jpeg" ? "jpeg" : "";
    const char* loader = want.empty() ? nullptr : vips_foreign_find_load_buffer(bytes.data(), bytes.size());
    const std::string name = host::AsciiLower(loader ? loader : "");
    if (name.find(want) == std::string::npos) {
        vips_error_clear();
        return std::nullopt;
    }
    VipsImage* image = vips_image_new_from_buffer(bytes.data(), bytes.size(), "", nullptr);
    if (!image) {
        vips_error_clear();
        return std::nullopt;
    }
    const Size size{vips_image_get_width(image), vips_image_get_height(image)};
    g_object_unref(image);
    return size;
}

// Runs a program to its end with its output on ours; its exit status, or -1
// when it could not start or ended by a signal.
int RunProgram(const std::vector<std::string>& words)
{
    std::string error;
    const pid_t pid = serve::SpawnProgram(words[0], words, -1, -1, -1, error);
    if (pid < 0) {
        std::cerr << "serve-bench: " << error << "\n";
        return -1;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A client of the server sending the token on every request.
std::unique_ptr<httplib::Client> TokenClient(const serve::ServedProcess& server, bool keepAlive)
{
    auto client = server.Client(keepAlive);
    client->set_default_headers({{"X-Kestrow-Token", server.Token()}});
    return client;
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// Whether `preview` is `photo` fitted into box x box: the longer side the
// box (or the photo's own, never enlarged), the other in proportion.
bool FitsTheBox(Size preview, Size photo, int box)
{
    const double scale = std::min(1.0, double(box) / std::max(photo.width, photo.height));
    return std::abs(preview.width - photo.width * scale) <= 1 && std::abs(preview.height - photo.height * scale) <= 1 &&
           std::max(preview.width, preview.height) == std::min(box, std::max(photo.width, photo.height));
}

// Order statistics of a list of times in milliseconds (nearest rank).
class Times {
public:
    void Add(double ms) { values_.push_back(ms); }
    size_t Count() const { return values_.size(); }
    double Rank(double fraction) const
    {
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        const size_t rank = static_cast<size_t>(std::ceil(fraction * sorted.size()));
        return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
    }
    double Min() const { return *std::min_element(values_.begin(), values_.end()); }
    double Max() const { return *std::max_element(values_.begin(), values_.end()); }

private:
    std::vector<double> values_;
};

std::string Ms(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return text;
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

// Says a failed check on stderr; the run's status becomes 1.
class Checks {
public:
    bool Fail(const std::string& what)
    {
        std::cerr << "serve-bench: " << what << "\n";
        failed_ = true;
        return false;
    }
    bool Failed() const { return failed_; }

private:
    bool failed_ = false;
};

// The body of a JSON answer with status `status`, or nothing after saying why.
std::optional<Json> JsonAnswer(const httplib::Result& result, int status, const std::string& what, Checks& checks)
{
    if (!result) return checks.Fail(what + ": no answer (" + httplib::to_string(result.error()) + ")"), std::nullopt;
    if (result->status != status)
        return checks.Fail(what + ": status " + std::to_string(result->status) + ", " + result->body), std::nullopt;
    Json body = Json::parse(result->body, nullptr, false);
    if (!body.is_object()) return checks.Fail(what + ": the answer is not a JSON object"), std::nullopt;
    return body;
}

std::optional<std::string> NewSession(httplib::Client& client, Checks& checks)
{
    const auto body = JsonAnswer(client.Post("/api/sessions", "", "application/json"), 201, "a new session", checks);
    if (!body || !body->value("session", Json()).is_string()) return std::nullopt;
    return "/api/sessions/" + body->value("session", std::string());
}

void EndSession(httplib::Client& client, const std::string& session, Checks& checks)
{
    JsonAnswer(client.Delete(session.c_str()), 200, "ending a session", checks);
}

// The text of the dialog item `name` in a state answer.
std::optional<std::string> ItemText(const Json& state, const std::string& name)
{
    if (!state.contains("dialog") || !state["dialog"].contains("items")) return std::nullopt;
    for (const Json& item : state["dialog"]["items"])
        if (item.value("name", "") == name && item.contains("text") && item["text"].is_string())
            return item["text"].get<std::string>();
    return std::nullopt;
}

// --- dialog steps ------------------------------------------------------------

struct StepFigures {
    Times times;
    std::string firstLabel, lastLabel;
};

// Opens `image`, starts the dialog, types `steps` characters into the top
// margin and cancels; each step's time from sending it to its parsed answer.
std::optional<StepFigures> TypeSteps(const serve::ServedProcess& server, bool keepAlive, const std::string& image, int steps,
                                     Checks& checks)
{
    auto client = TokenClient(server, keepAlive);
    const auto session = NewSession(*client, checks);
    if (!session) return std::nullopt;
    StepFigures figures;
    const auto opened = JsonAnswer(client->Post((*session + "/open").c_str(), Json{{"name", image}}.dump(),
                                                "application/json"),
                                   200, "opening " + image, checks);
    const auto started = opened ? JsonAnswer(client->Post((*session + "/run").c_str(),
                                                          Json{{"dialog", true}, {"items", Json::array()}}.dump(),
                                                          "application/json"),
                                             200, "starting the dialog", checks)
                                : std::nullopt;
    std::optional<std::string> label = started ? ItemText(*started, "newHeight") : std::nullopt;
    if (started && (!started->value("open", false) || !label))
        checks.Fail("the dialog did not open with a new-height label: " + started->dump());
    if (label) {
        figures.firstLabel = *label;
        // The top margin as it reads after each typed character, from one
        // character to three and back.
        const char* const texts[] = {"2", "20", "201"};
        for (int step = 0; step < steps; ++step) {
            const std::string text = texts[step % 3];
            const std::string body = Json{{"words", {"type", "top", text}}}.dump();
            const Clock::time_point start = Clock::now();
            const auto result = client->Post((*session + "/dialog/step").c_str(), body, "application/json");
            const auto answer = JsonAnswer(result, 200, "step " + std::to_string(step + 1), checks);
            figures.times.Add(MillisecondsSince(start));
            if (!answer) break;
            const auto typed = ItemText(*answer, "top");
            const auto now = ItemText(*answer, "newHeight");
            if (typed != text || !now || *now == *label) {
                checks.Fail("step " + std::to_string(step + 1) + " (top \"" + text + "\"): the top field reads \"" +
                            typed.value_or("(none)") + "\" and the new height \"" + now.value_or("(none)") +
                            "\", after \"" + *label + "\"");
                break;
            }
            label = now;
        }
        figures.lastLabel = *label;
        const auto closed = JsonAnswer(client->Post((*session + "/dialog/step").c_str(),
                                                    Json{{"words", {"click", "cancel"}}}.dump(), "application/json"),
                                       200, "cancelling the dialog", checks);
        if (closed && closed->value("open", true)) checks.Fail("cancel left the dialog open");
    }
    EndSession(*client, *session, checks);
    if (checks.Failed() || static_cast<int>(figures.times.Count()) != steps) return std::nullopt;
    return figures;
}

// --- opening a large JPEG ----------------------------------------------------

struct OpenFigures {
    Times total, open, preview;
    Size previewSize;
    size_t openBytes = 0, previewBytes = 0;
    std::string type;  // the preview's Content-Type
};

// `runs` times, each in a new session as a new page would: the open request
// and the preview of `box`, timed from sending the open to having the
// preview's bytes.
std::optional<OpenFigures> OpenLarge(const serve::ServedProcess& server, const std::string& image, Size photo, int box,
                                     const std::string& format, int runs, Checks& checks)
{
    OpenFigures figures;
    const std::string previewPath = "/preview?box=" + std::to_string(box) + "&format=" + format;
    for (int run = 0; run < runs; ++run) {
        auto client = TokenClient(server, true);
        const auto session = NewSession(*client, checks);
        if (!session) return std::nullopt;
        const Clock::time_point start = Clock::now();
        const auto opened = client->Post((*session + "/open").c_str(), Json{{"name", image}}.dump(), "application/json");
        const double openMs = MillisecondsSince(start);
        const auto body = JsonAnswer(opened, 200, "opening " + image, checks);
        if (!body) {
            EndSession(*client, *session, checks);
            return std::nullopt;
        }
        const Clock::time_point previewStart = Clock::now();
        const auto preview = client->Get((*session + previewPath).c_str());
        const double totalMs = MillisecondsSince(start);
        if (body->value("width", 0) != photo.width || body->value("height", 0) != photo.height)
            checks.Fail("the opened document is not " + std::to_string(photo.width) + " x " +
                        std::to_string(photo.height) + ": " + body->dump());
        if (!preview || preview->status != 200) {
            checks.Fail("the preview was refused: " + (preview ? preview->body : httplib::to_string(preview.error())));
        } else {
            figures.type = preview->get_header_value("Content-Type");
            const auto size = EncodedSize(preview->body, figures.type);
            if (!size) checks.Fail("the preview is not the PNG or JPEG its type says: " + figures.type);
            else if (format != "auto" && figures.type != "image/" + format)
                checks.Fail("the preview asked as " + format + " came as " + figures.type);
            else if (!FitsTheBox(*size, photo, box))
                checks.Fail("the preview is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                            ", not the photo fitted into " + std::to_string(box) + " x " + std::to_string(box));
            else figures.previewSize = *size;
            figures.openBytes = opened->body.size();
            figures.previewBytes = preview->body.size();
        }
        figures.total.Add(totalMs);
        figures.open.Add(openMs);
        figures.preview.Add(totalMs - std::chrono::duration<double, std::milli>(previewStart - start).count());
        EndSession(*client, *session, checks);
        if (checks.Failed()) return std::nullopt;
    }
    return figures;
}

// vipsthumbnail making the same preview from the same file, a process a run.
std::optional<Times> PeerThumbnails(const std::string& tool, const std::string& photo, const std::string& work,
                                    Size photoSize, int box, bool jpeg, int runs, Checks& checks)
{
    Times times;
    // Encoded as the server encodes previews.
    const std::string out = work + (jpeg ? "/peer-preview.jpg" : "/peer-preview.png");
    for (int run = 0; run < runs; ++run) {
        std::filesystem::remove(out);
        const Clock::time_point start = Clock::now();
        const int status = RunProgram({tool, photo, "--size", std::to_string(box) + "x" + std::to_string(box), "-o",
                                       out + (jpeg ? "[Q=85]" : "[compression=3]")});
        times.Add(MillisecondsSince(start));
        const std::string bytes = ReadFile(out);
        const auto size = EncodedSize(bytes, jpeg ? "image/jpeg" : "image/png");
        if (status != 0 || !size || !FitsTheBox(*size, photoSize, box)) {
            checks.Fail(tool + " did not make a " + std::to_string(box) + " pixel preview of " + photo);
            return std::nullopt;
        }
    }
    return times;
}

// --- the run -----------------------------------------------------------------

struct Options {
    std::string command = KESTROW_COMMAND;
    std::string photoMaker = KESTROW_PHOTO_MAKER;
    std::string peer;
    std::string work;
    int steps = 1000;
    std::string sizeText = "6000x4000";
    int box = 1600;
    int runs = 5;
    bool fresh = true;
};

// A photo of `size` in `folder`, made once and kept for the next run.
std::optional<std::string> Photo(const Options& options, const std::string& folder, Size size, int seed,
                                 Checks& checks)
{
    const std::string name = "photo-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".jpg";
    const std::string path = folder + "/" + name;
    if (std::filesystem::exists(path)) return name;
    if (RunProgram({options.photoMaker, "--size", std::to_string(size.width) + "x" + std::to_string(size.height),
                    "--quality", "90", "--seed", std::to_string(seed), path}) != 0) {
        checks.Fail("cannot make " + path + " with " + options.photoMaker);
        return std::nullopt;
    }
    return name;
}

void PrintSteps(const std::string& how, const StepFigures& figures, bool goal)
{
    const Times& t = figures.times;
    std::cout << "  " << how << ": min " << Ms(t.Min()) << ", median " << Ms(t.Rank(0.5)) << ", p95 "
              << Ms(t.Rank(0.95)) << ", p99 " << Ms(t.Rank(0.99)) << ", max " << Ms(t.Max()) << " ms";
    if (goal) std::cout << "  (goal p95 <= 20 ms: " << Verdict(t.Rank(0.95) <= 20) << ")";
    std::cout << "\n";
}

int Run(const Options& options, Size photoSize)
{
    host::StartVips();
    Checks checks;
    const std::string folder = options.work + "/images";
    std::filesystem::create_directories(folder);
    // The dialog's photo: the demo's sample size.
    const auto dialogPhoto = Photo(options, folder, {1800, 1200}, 1, checks);
    const auto largePhoto = Photo(options, folder, photoSize, 2, checks);
    if (!dialogPhoto || !largePhoto) return 1;

    serve::ServedProcess server(options.command, folder);
    if (!server.Started()) {
        std::cerr << "serve-bench: " << server.Error() << "\n";
        return 1;
    }
    const std::string load = ReadFile("/proc/loadavg");
    std::cout << "kestrow serve on 127.0.0.1:" << server.Port() << ", load average "
              << load.substr(0, load.find(' ', load.find(' ', load.find(' ') + 1) + 1)) << "\n";

    std::cout << "Dialog steps: " << options.steps << " characters typed into the top margin of the main dialog over "
              << *dialogPhoto << ", from sending a step to its parsed answer; every answer showed the typed text "
              << "and a changed new height\n";
    const auto kept = TypeSteps(server, true, *dialogPhoto, options.steps, checks);
    if (kept) PrintSteps("keep-alive connection (as a browser)", *kept, true);
    if (kept && options.fresh) {
        const auto fresh = TypeSteps(server, false, *dialogPhoto, options.steps, checks);
        if (fresh) PrintSteps("a new connection a step", *fresh, false);
    }
    if (kept) std::cout << "  new height label: \"" << kept->firstLabel << "\" at the start, \"" << kept->lastLabel
                        << "\" at the end\n";

    const std::string largePath = folder + "/" + *largePhoto;
    // As the page asks (format=auto), then as a PNG whatever the image, to
    // show what the format costs.
    const auto opened = OpenLarge(server, *largePhoto, photoSize, options.box, "auto", options.runs, checks);
    if (opened) {
        const OpenFigures& f = *opened;
        std::cout << "Opening " << *largePhoto << " (" << std::filesystem::file_size(largePath)
                  << " bytes) and its preview at box " << options.box << " as the page asks (format=auto), "
                  << options.runs << " runs, each in a new session:\n";
        std::cout << "  open + preview: median " << Ms(f.total.Rank(0.5)) << " ms, worst " << Ms(f.total.Max())
                  << " ms  (goal < 1000 ms: " << Verdict(f.total.Max() < 1000) << ")\n";
        std::cout << "    open request: median " << Ms(f.open.Rank(0.5)) << " ms, worst " << Ms(f.open.Max())
                  << " ms; preview request: median " << Ms(f.preview.Rank(0.5)) << " ms, worst "
                  << Ms(f.preview.Max()) << " ms\n";
        std::cout << "  preview: " << f.previewSize.width << " x " << f.previewSize.height << " " << f.type
                  << " (the photo is " << photoSize.width << " x " << photoSize.height << "); transferred "
                  << f.openBytes << " bytes of open answer + " << f.previewBytes << " bytes of preview\n";
    }
    if (opened && !options.peer.empty()) {
        std::cout.flush();
        const bool jpeg = opened->type == "image/jpeg";
        const auto peer = PeerThumbnails(options.peer, largePath, options.work, photoSize, options.box, jpeg,
                                         options.runs, checks);
        if (peer)
            std::cout << "  peer: vipsthumbnail, the same preview from the same file as " << (jpeg ? "JPEG" : "PNG")
                      << " (a process a run): median " << Ms(peer->Rank(0.5)) << " ms, worst " << Ms(peer->Max())
                      << " ms\n";
    }
    const auto png = opened ? OpenLarge(server, *largePhoto, photoSize, options.box, "png", options.runs, checks)
                            : std::nullopt;
    if (png)
        std::cout << "  the same preview as PNG (format=png): open + preview median " << Ms(png->total.Rank(0.5))
                  << " ms, worst " << Ms(png->total.Max()) << " ms; " << png->previewSize.width << " x "
                  << png->previewSize.height << ", " << png->previewBytes << " bytes\n";
    return checks.Failed() ? 1 : 0;
}

}  // namespace
}  // namespace kestrow::bench

int main(int argc, char** argv)
{
    kestrow::bench::Options options;
    CLI::App app("How quickly kestrow serve answers a page: dialog steps and opening a large JPEG");
    app.add_option("--kestrow", options.command, "The kestrow command")->capture_default_str();
    app.add_option("--photo-maker", options.photoMaker, "kestrow_photo, which makes the photos")->capture_default_str();
    app.add_option("--work", options.work, "Folder for the photos (kept for the next run)")->required();
    app.add_option("--steps", options.steps, "Dialog steps timed")->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--size", options.sizeText, "The large JPEG's WxH")->capture_default_str();
    app.add_option("--box", options.box, "The preview box the page asks for")
        ->capture_default_str()
        ->check(CLI::Range(16, 4096));
    app.add_option("--runs", options.runs, "Opens of the large JPEG timed")->capture_default_str()->check(CLI::Range(1, 1000));
    app.add_option("--peer", options.peer, "vipsthumbnail, timed making the same preview");
    app.add_flag("!--no-fresh", options.fresh, "Skip the steps over a new connection each");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }
    const auto size = kestrow::bench::ParseSize(options.sizeText);
    if (!size) {
        std::cerr << "serve-bench: --size takes WxH, such as 6000x4000, not '" << options.sizeText << "'\n";
        return 2;
    }
    // Absolute: vipsthumbnail takes a relative output path as inside the input's folder.
    options.work = std::filesystem::absolute(options.work).string();
    return kestrow::bench::Run(options, *size);
}
