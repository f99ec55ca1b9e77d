/*
 * Sets up the HTTP side of the server and routes API calls to each session's editor worker.
 * Install registers a check that runs before routing (Host first, then the token for /api/ paths),
 * the headers added after routing, and error and exception handlers that write a JSON {"error":
 * ...} body. It then serves the built-in page files and the API routes. Most routes check their
 * input in this process, then Forward an {"op": ...} request through Ask, which talks to the
 * worker under the session's mutex. Batch routes use the session's separate batchMutex and a
 * server-wide count of batch slots.
 */
#include "serve/HttpApi.h"

#include "BatchPlan.h"
#include "DescriptorJson.h"
#include "ImageDocuments.h"

#include "serve/Base64.h"
#include "serve/PageFiles.h"
#include "serve/RandomToken.h"
#include "model/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace kestrow::serve {

// Allows only same-origin scripts, styles and connections, same-origin or blob: images, and no
// framing, base URL or form targets.
const char* const kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

namespace {

using Json = nlohmann::json;

// CheckRequest reads the token from this header first and falls back to a "token" query parameter.
const char* const kTokenHeader = "X-Kestrow-Token";
// The session's name is 32 lowercase hex digits, captured as matches[1] for SessionOf and for
// session removal.
const char* const kSessionPath = "/api/sessions/([0-9a-f]{32})";
// The largest request body the API reads: its requests are small JSON objects.
constexpr size_t kMaxRequestBytes = 64 * 1024;

void SendJson(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    // The replace handler writes invalid UTF-8 in a string as replacement characters, so dump does
    // not throw on it.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void SendError(httplib::Response& res, int status, const std::string& reason, Json details = nullptr)
{
    // A details object keeps its fields and gains "error", overwriting any "error" it had; e.g.
    // {"exists": true} becomes {"exists": true, "error": reason}. Details that are not an object
    // are dropped.
    Json body = details.is_object() ? std::move(details) : Json::object();
    body["error"] = reason;
    SendJson(res, status, body);
}

// The request's JSON body, or nothing after answering 400.
std::optional<Json> BodyOf(const httplib::Request& req, httplib::Response& res)
{
    // An empty body counts as {}, so routes whose fields all have defaults work without a body.
    if (req.body.empty()) return Json::object();
    // The server takes bodies as large as an upload; other requests are small.
    if (req.body.size() > kMaxRequestBytes) {
        SendError(res, 413, "the request is too large");
        return std::nullopt;
    }
    // Parsing without exceptions gives a discarded value for bad JSON, which is not an object;
    // that case and arrays or strings all end in 400.
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_object()) return body;
    SendError(res, 400, "the request body must be a JSON object");
    return std::nullopt;
}

const char* ContentTypeOf(const std::string& path)
{
    const auto endsWith = [&](const char* tail) {
        const size_t n = std::strlen(tail);
        return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
    };
    // Matched by suffix; any other page file is sent as application/octet-stream.
    if (endsWith(".html")) return "text/html; charset=utf-8";
    if (endsWith(".js")) return "text/javascript; charset=utf-8";
    if (endsWith(".css")) return "text/css; charset=utf-8";
    return "application/octet-stream";
}

const char* ReasonOf(int status)
{
    switch (status) {
    case 400: return "bad request";
    case 404: return "no such page or API";
    case 405: return "method not allowed here";
    case 413: return "the request is too large";
    case 414: return "the request's address is too long";
    default: return status >= 500 ? "the server failed" : "the request was refused";
    }
}

}  // namespace

void HttpApi::Install(httplib::Server& server)
{
    // The httplib limit is the larger of the two, so an upload up to maxUpload gets through while
    // BodyOf still holds JSON bodies to 64 KiB.
    server.set_payload_max_length(std::max(kMaxRequestBytes, context_.maxUpload));
    // Runs before every route, page files included, so the Host check covers the whole server.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return CheckRequest(req, res);
    });
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Security-Policy", kContentSecurityPolicy);
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Referrer-Policy", "no-referrer");
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Frame-Options", "DENY");
    });
    // Fills only an empty body, so an error body already set by SendError (e.g. "no such session")
    // is kept, while a bare error such as an unmatched path gets {"error": "no such page or API"}.
    const httplib::Server::HandlerWithResponse reasonOfError = [](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) SendError(res, res.status, ReasonOf(res.status));
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(reasonOfError);
    // A thrown std::exception becomes 500 with its message appended; any other thrown type gives
    // only "the server failed".
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        std::string what = "the server failed";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
        } catch (...) {
        }
        SendError(res, 500, what);
    });

    for (const PageFile& file : PageFiles()) {
        const std::string path = file.path;
        const char* content = file.content;
        // Copies the path and the content pointer into the handler, because the loop variable does
        // not outlive the loop.
        const auto send = [content, path](const httplib::Request&, httplib::Response& res) {
            res.set_content(content, ContentTypeOf(path));
        };
        server.Get(path, send);
        if (path == "/index.html") server.Get("/", send);
    }

    server.Get("/api/images", [this](const httplib::Request&, httplib::Response& res) {
        SendJson(res, 200, {{"images", context_.folder.ImageNames()}});
    });
    // The regex allows at most five digits, so stoi gets at most 99999 and cannot overflow.
    server.Get("/api/icons/([0-9]{1,5})", [this](const httplib::Request& req, httplib::Response& res) {
        const std::optional<std::string> png = context_.icons.Png(std::stoi(req.matches[1]));
        if (!png) return SendError(res, 404, "the module has no icon " + std::string(req.matches[1]));
        res.set_content(*png, "image/png");
    });
    server.Post("/api/sessions", [this](const httplib::Request&, httplib::Response& res) { Create(res); });
    server.Delete(kSessionPath, [this](const httplib::Request& req, httplib::Response& res) {
        if (!context_.sessions.Remove(req.matches[1])) return SendError(res, 404, "no such session");
        SendJson(res, 200, {{"ended", true}});
    });
    server.Post(std::string(kSessionPath) + "/open", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = BodyOf(req, res);
        if (!body) return;
        const Json name = body->value("name", Json());
        if (!name.is_string()) return SendError(res, 400, "name the image to open: {\"name\": \"photo.jpg\"}");
        // The page's name is resolved within the served folder; a missing file answers 404, any
        // other refusal 403. The worker gets the resolved path, and the page's name for display.
        const ImageFolder::Resolution file = context_.folder.Resolve(name.get<std::string>());
        if (!file.path) return SendError(res, file.missing ? 404 : 403, file.error);
        Forward(req, res, {{"op", "open"}, {"path", *file.path}, {"name", name.get<std::string>()}});
    });
    server.Post(std::string(kSessionPath) + "/upload", [this](const httplib::Request& req, httplib::Response& res) {
        Upload(req, res);
    });
    server.Get(std::string(kSessionPath) + "/document", [this](const httplib::Request& req, httplib::Response& res) {
        Forward(req, res, {{"op", "document"}});
    });
    server.Get(std::string(kSessionPath) + "/preview", [this](const httplib::Request& req, httplib::Response& res) {
        // The format defaults to "png" and is passed on as given.
        Json request = {{"op", "preview"}, {"format", req.has_param("format") ? req.get_param_value("format") : "png"}};
        if (req.has_param("box")) {
            const std::string box = req.get_param_value("box");
            // Only one to six digits are taken: "512" becomes 512, while "-1", "1e3" or "1234567"
            // answer 400. This keeps stoi within int range.
            if (box.empty() || box.size() > 6 || box.find_first_not_of("0123456789") != std::string::npos)
                return SendError(res, 400, "box must be a number of pixels");
            request["box"] = std::stoi(box);
        }
        Forward(req, res, request);
    });
    server.Post(std::string(kSessionPath) + "/run", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = BodyOf(req, res);
        if (!body) return;
        // The items are passed on as given. Each flag defaults to false and, when present, must be
        // a JSON boolean.
        Json request = {{"op", "run"}, {"items", body->value("items", Json::array())}};
        for (const char* flag : {"dialog", "replay"}) {
            const Json value = body->value(flag, Json(false));
            if (!value.is_boolean()) return SendError(res, 400, "\"" + std::string(flag) + "\" must be true or false");
            request[flag] = value;
        }
        Forward(req, res, request);
    });
    server.Post(std::string(kSessionPath) + "/about", [this](const httplib::Request& req, httplib::Response& res) {
        Forward(req, res, {{"op", "run"}, {"about", true}});
    });
    for (const char* op : {"undo", "redo"}) {
        // The captured op points to a string literal, which lives as long as the program, so
        // capturing the pointer is enough.
        server.Post(std::string(kSessionPath) + "/" + op, [this, op](const httplib::Request& req, httplib::Response& res) {
            Forward(req, res, {{"op", op}});
        });
    }
    server.Post(std::string(kSessionPath) + "/history", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = BodyOf(req, res);
        if (!body) return;
        // The "states" value is passed unchanged, or as null when missing; the worker's history
        // step checks its type and range.
        Forward(req, res, {{"op", "history"}, {"states", body->value("states", Json())}});
    });
    server.Post(std::string(kSessionPath) + "/save", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = BodyOf(req, res);
        if (!body) return;
        const Json name = body->value("name", Json());
        const Json overwrite = body->value("overwrite", Json(false));
        if (!name.is_string() || !overwrite.is_boolean())
            return SendError(res, 400, "name the file to save: {\"name\": \"photo-wide.png\", \"overwrite\": false}");
        // The name is resolved to a path for writing in the served folder; every refusal here is
        // 403.
        const ImageFolder::Resolution file = context_.folder.Output(name.get<std::string>());
        if (!file.path) return SendError(res, 403, file.error);
        Forward(req, res, {{"op", "save"}, {"path", *file.path}, {"name", name}, {"overwrite", overwrite}});
    });
    server.Get(std::string(kSessionPath) + "/download", [this](const httplib::Request& req, httplib::Response& res) {
        // An empty format lets the worker choose the image's own format, falling back to png.
        Forward(req, res, {{"op", "download"}, {"format", req.has_param("format") ? req.get_param_value("format") : ""}});
    });
    server.Get(std::string(kSessionPath) + "/dialog", [this](const httplib::Request& req, httplib::Response& res) {
        Forward(req, res, {{"op", "state"}});
    });
    server.Post(std::string(kSessionPath) + "/dialog/step",
                [this](const httplib::Request& req, httplib::Response& res) {
                    const auto body = BodyOf(req, res);
                    if (!body) return;
                    Forward(req, res, {{"op", "step"}, {"words", body->value("words", Json())}});
                });
    server.Post(std::string(kSessionPath) + "/batch", [this](const httplib::Request& req, httplib::Response& res) {
        StartBatch(req, res);
    });
    server.Get(std::string(kSessionPath) + "/batch", [this](const httplib::Request& req, httplib::Response& res) {
        const std::shared_ptr<Session> session = SessionOf(req, res);
        if (!session) return;
        // Progress is read under batchMutex, the lock StartBatch holds while it replaces the
        // session's batch.
        std::lock_guard<std::mutex> lock(session->batchMutex);
        if (!session->batch) return SendError(res, 404, "no batch has been started in this session");
        SendJson(res, 200, session->batch->Progress());
    });
    // Shared by DELETE .../batch and POST .../batch/stop. It answers 409 both when no batch was
    // started and when Stop returns false.
    const httplib::Server::Handler stop = [this](const httplib::Request& req, httplib::Response& res) {
        const std::shared_ptr<Session> session = SessionOf(req, res);
        if (!session) return;
        std::lock_guard<std::mutex> lock(session->batchMutex);
        if (!session->batch || !session->batch->Stop()) return SendError(res, 409, "no batch is running in this session");
        SendJson(res, 200, session->batch->Progress());
    };
    server.Delete(std::string(kSessionPath) + "/batch", stop);
    server.Post(std::string(kSessionPath) + "/batch/stop", stop);
}

httplib::Server::HandlerResponse HttpApi::CheckRequest(const httplib::Request& req, httplib::Response& res) const
{
    // Checked before the token and for every path, so a disallowed Host gets 403 even for the page
    // files.
    if (!hosts_.Allowed(req.get_header_value("Host"))) {
        SendError(res, 403, "this server answers only to its loopback address (127.0.0.1 or localhost with its port)");
        return httplib::Server::HandlerResponse::Handled;
    }
    // Paths outside /api/ need no token, so the page files load without one.
    if (req.path.compare(0, 5, "/api/") != 0) return httplib::Server::HandlerResponse::Unhandled;
    std::string given = req.get_header_value(kTokenHeader);
    // The query parameter is read only when the header is missing or empty.
    if (given.empty() && req.has_param("token")) given = req.get_param_value("token");
    if (given.empty()) {
        SendError(res, 401, "this API needs the server's token (the " + std::string(kTokenHeader) +
                                " header or the token parameter)");
        return httplib::Server::HandlerResponse::Handled;
    }
    // A token that is present but different answers 403; a missing one answered 401 above.
    if (!SameToken(given, context_.token)) {
        SendError(res, 403, "wrong token");
        return httplib::Server::HandlerResponse::Handled;
    }
    // Unhandled lets httplib go on to route the request.
    return httplib::Server::HandlerResponse::Unhandled;
}

void HttpApi::Create(httplib::Response& res)
{
    std::string name, error;
    bool full = false;
    // A full session table answers 429; any other failure answers 500.
    if (!context_.sessions.Create(name, error, full)) return SendError(res, full ? 429 : 500, error);
    SendJson(res, 201, {{"session", name}});
}

void HttpApi::Upload(const httplib::Request& req, httplib::Response& res)
{
    const std::string name = req.has_param("name") ? req.get_param_value("name") : "";
    if (!cli::IsImageName(name))
        return SendError(res, 400, "name the upload with an image's extension: ?name=photo.jpg (.png, .jpg, .jpeg, "
                                   ".tif, .tiff, .webp, .gif, .heic, .heif)");
    if (req.body.empty()) return SendError(res, 400, "the upload is empty: send the image file as the body");
    // Needed even with the payload limit: with maxUpload 10000, httplib still takes bodies up to
    // 65536 bytes, so sizes from 10001 to 65536 are refused here.
    if (req.body.size() > context_.maxUpload)
        return SendError(res, 413, "the upload has more than " + std::to_string(context_.maxUpload) + " bytes");
    // The session is looked up only after the checks that need no session.
    const std::shared_ptr<Session> session = SessionOf(req, res);
    if (!session) return;
    std::string error;
    std::optional<std::string> path;
    {
        // Stored under the session mutex, the same lock Ask holds, so storing does not overlap a
        // request to this session's worker.
        std::lock_guard<std::mutex> lock(session->mutex);
        path = session->uploads.Store(name, req.body, error);
    }
    if (!path) return SendError(res, 500, error);
    // The page shows the upload by its file's name, without any folder the name gives.
    const size_t slash = name.find_last_of("/\\");
    // Either kind of slash ends a folder: "shots/a.jpg" and "shots\a.jpg" both show as "a.jpg".
    const std::string shown = slash == std::string::npos ? name : name.substr(slash + 1);
    Forward(req, res, {{"op", "open"}, {"path", *path}, {"name", shown}, {"whole", true}});
    // A file the editor could not open is of no more use.
    if (res.status != 200) {
        std::lock_guard<std::mutex> lock(session->mutex);
        session->uploads.Discard(*path);
    }
}

void HttpApi::StartBatch(const httplib::Request& req, httplib::Response& res)
{
    const auto body = BodyOf(req, res);
    if (!body) return;
    // The defaults are a "kestrow" output folder, no overwriting, and an empty format meaning each
    // image's own.
    const Json folder = body->value("folder", Json("kestrow"));
    const Json overwrite = body->value("overwrite", Json(false));
    const Json format = body->value("format", Json(""));
    if (!folder.is_string() || !overwrite.is_boolean() || !format.is_string())
        return SendError(res, 400, "say where the outputs go: {\"folder\": \"kestrow\", \"overwrite\": false, "
                                   "\"format\": \"\"}");
    // Lowercased, so "PNG" is taken as "png". A dotted value such as ".png" is refused.
    const std::string extension = host::AsciiLower(format.get<std::string>());
    if (!extension.empty() && (extension.find('.') != std::string::npos || !cli::SavesExtension(extension)))
        return SendError(res, 400, "the format must be png, jpg, jpeg, tif, tiff or webp, or empty for each image's own");
    const ImageFolder::Resolution out = context_.folder.BatchFolder(folder.get<std::string>());
    if (!out.path) return SendError(res, 400, out.error);
    const std::shared_ptr<Session> session = SessionOf(req, res);
    if (!session) return;
    {
        std::lock_guard<std::mutex> lock(session->batchMutex);
        // An early check so the editor is not asked when a batch already runs. It is repeated
        // below because this lock is released while Ask waits.
        if (session->batch && session->batch->Running())
            return SendError(res, 409, "a batch is running in this session; stop it or wait for its end");
    }

    // The step as the Actions panel shows it; asked of the editor before the
    // batch's lock is taken, as the editor may take a while to answer.
    const std::optional<Json> step = Ask(*session, res, {{"op", "action"}});
    if (!step) return;
    // The recorded step comes back as JSON items and is read back into a descriptor for the batch;
    // an unreadable one answers 500.
    cli::DescriptorRead read = cli::DescriptorFromJson(step->value("items", Json()).dump());
    if (!read.descriptor) return SendError(res, 500, "the editor sent an unreadable step: " + read.error);

    // The images the page lists, each file once.
    BatchJob job{context_.batches.program, context_.batches.module, context_.batches.maxPixels,
                 context_.folder.Root(), context_.folder.DistinctImageNames(), *out.path, extension,
                 overwrite.get<bool>()};
    // Nothing to run when the folder lists no images, so this answers 409 before a slot is taken.
    if (job.names.empty()) return SendError(res, 409, "the folder has no images to play the step on");

    std::lock_guard<std::mutex> lock(session->batchMutex);
    // Checked again under the lock held until the new batch is stored, since another request may
    // have started a batch while the editor was asked.
    if (session->batch && session->batch->Running())
        return SendError(res, 409, "a batch is running in this session; stop it or wait for its end");
    BatchSlots& slots = context_.batches.slots;
    // A server-wide cap on batches running at once. Each Take here is paired with a Give, either
    // in the batch's end callback or below when Start fails.
    if (!slots.Take())
        return SendError(res, 429, "the server already runs " + std::to_string(slots.Cap()) +
                                       " batches, its most at once; wait for one to end");
    std::string error;
    int status = 500;
    // The last batch's summary is replaced by this one's progress.
    session->batch.reset();
    // Start fills error and status when it fails; status stays 500 unless Start sets another.
    session->batch = BatchRun::Start(job, *read.descriptor, [&slots] { slots.Give(); }, error, status);
    if (!session->batch) {
        slots.Give();
        return SendError(res, status, error);
    }
    // 202 with the first progress; GET .../batch reports it from then on.
    SendJson(res, 202, session->batch->Progress());
}

std::shared_ptr<Session> HttpApi::SessionOf(const httplib::Request& req, httplib::Response& res) const
{
    std::shared_ptr<Session> session = context_.sessions.Find(req.matches[1]);
    // The session may be missing because it was removed or ended after being idle.
    if (!session) SendError(res, 404, "no such session (it may have ended after being idle)");
    return session;
}

std::optional<Json> HttpApi::Ask(Session& session, httplib::Response& res, const Json& request)
{
    // The session mutex is held for the whole exchange with the worker, so requests to one session
    // run one at a time, and a long run holds back the others.
    std::lock_guard<std::mutex> lock(session.mutex);
    // Stamped before and after the exchange, so idle time counts from the end of a long request.
    session.lastUsed = std::chrono::steady_clock::now();
    if (!session.worker) {
        SendError(res, 410, "this session's editor has stopped: " + session.ended + "; start a new session");
        return std::nullopt;
    }
    const std::optional<Json> answer = session.worker->Ask(request, context_.workerTimeout);
    session.lastUsed = std::chrono::steady_clock::now();
    // No answer means the worker is treated as gone. Its reason is kept and the worker dropped, so
    // later requests get 410 with that reason.
    if (!answer) {
        session.ended = session.worker->Ended();
        session.worker.reset();
        SendError(res, 500, "this session's editor has stopped: " + session.ended + "; start a new session");
        return std::nullopt;
    }
    // The worker answers {"status", "body", "error"}; a missing status counts as 500, and a
    // refusal's body object is merged into the error sent back.
    const int status = answer->value("status", 500);
    Json body = answer->value("body", Json());
    if (status != 200) {
        SendError(res, status, answer->value("error", std::string("the editor failed")), body);
        return std::nullopt;
    }
    return body;
}

void HttpApi::Forward(const httplib::Request& req, httplib::Response& res, const Json& request)
{
    const std::shared_ptr<Session> session = SessionOf(req, res);
    if (!session) return;
    const std::optional<Json> answer = Ask(*session, res, request);
    if (!answer) return;
    const Json& body = *answer;
    // Previews and downloads are sent as bytes decoded from the worker's base64, with the worker's
    // MIME type, defaulting to image/png.
    if (request["op"] == "preview" || request["op"] == "download") {
        const auto bytes = Base64Decode(body.value("base64", std::string()));
        if (!bytes) return SendError(res, 500, "the editor sent an unreadable image");
        res.set_content(*bytes, body.value("type", std::string("image/png")));
        // The file's name is the editor's own (the image's name and the format's extension), quoted safely.
        if (request["op"] == "download") {
            std::string file = body.value("file", std::string("image.png"));
            // Quotes, backslashes, control characters and every non-ASCII byte become '_':
            // "café.png", where é is two UTF-8 bytes, is sent as "caf__.png".
            for (char& c : file)
                if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '_';
            res.set_header("Content-Disposition", "attachment; filename=\"" + file + "\"");
        }
        return;
    }
    // Every other op sends the worker's body as JSON with status 200.
    SendJson(res, 200, body);
}

}  // namespace kestrow::serve
