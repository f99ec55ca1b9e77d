// The HTTP side of kestrow serve: the page's files, and the JSON API that
// creates sessions, lists the folder's images and passes each session's
// requests to its worker. Every API request carries the server's token (the
// X-Kestrow-Token header or the token query parameter); every answer
// carries a strict Content-Security-Policy; every refusal is a 4xx (or 5xx)
// answer with a JSON body {"error": "..."}.
//
//   GET    /api/images                        the folder's images
//   GET    /api/icons/N                       the module's icon N as a PNG
//   POST   /api/sessions                      a new session (its own editor)
//   DELETE /api/sessions/ID                   ends a session
//   POST   /api/sessions/ID/open              {"name": "a.png"}: opens an image of the folder
//   POST   /api/sessions/ID/upload?name=a.png the image file as the body: opens it
//   GET    /api/sessions/ID/document          size, resolution and history states
//   GET    /api/sessions/ID/preview?box=N&format=png|jpeg|auto
//   POST   /api/sessions/ID/run               {"items": ["top=20"], "dialog": false}, or
//                                             {"replay": true, "dialog": false}: the last recorded step again
//   POST   /api/sessions/ID/about             the About box, as the Help menu opens it
//   POST   /api/sessions/ID/undo, /redo       a history state taken back, put back
//   POST   /api/sessions/ID/history           {"states": N}: the document with its first N states applied
//   POST   /api/sessions/ID/save              {"name": "b.png", "overwrite": false}: into the folder
//   GET    /api/sessions/ID/download?format=png|jpeg|tiff|webp   the image as a file
//   GET    /api/sessions/ID/dialog            the open dialog's state
//   POST   /api/sessions/ID/dialog/step       {"words": ["type", "top", "20"]}
//   POST   /api/sessions/ID/batch             {"folder": "kestrow", "overwrite": false, "format": ""}:
//                                             the last recorded step played on every image of the folder
//                                             by `kestrow batch`, the outputs in the folder named (one
//                                             plain name inside it), each in its input's format unless
//                                             one is given; outputs that exist are skipped unless
//                                             "overwrite". 409 while one runs for the session or when no
//                                             step is recorded; 429 while the server runs as many
//                                             batches as it allows
//   GET    /api/sessions/ID/batch             {"running", "stopping", "folder", "total", "done", "failed",
//                                             "skipped", "failures": [{"input", "reason"}], "summary"}:
//                                             the session's last batch; "summary" is null until it ends
//   DELETE /api/sessions/ID/batch, POST /api/sessions/ID/batch/stop
//                                             stops it: the saves under way finish, nothing new begins
#pragma once

#include "serve/BatchRun.h"
#include "serve/HostNames.h"
#include "serve/ImageFolder.h"
#include "serve/ModuleIcons.h"
#include "serve/ServeOptions.h"
#include "serve/SessionTable.h"

#include <httplib.h>

#include <string>

namespace kestrow::serve {

// What batches are started with.
struct BatchSetup {
    std::string program;  // this kestrow, started again as `kestrow batch`
    std::string module;
    uint64_t maxPixels;
    BatchSlots& slots;    // the cap on batches running at once, server-wide
};

struct ApiContext {
    const ImageFolder& folder;
    ModuleIcons& icons;
    SessionTable& sessions;
    std::string token;
    std::chrono::seconds workerTimeout;
    size_t maxUpload;
    BatchSetup batches;
};

class HttpApi {
public:
    explicit HttpApi(ApiContext context) : context_(std::move(context)) {}
    // Installs the page, the API and the handlers that check tokens and add
    // headers; the API must outlive the server.
    void Install(httplib::Server& server);
    const std::string& Token() const { return context_.token; }
    // The Host names answered from now on; before, every name is. Set it
    // before the server listens.
    void AnswerOnly(HostNames names) { hosts_ = std::move(names); }

private:
    // Refuses requests for another host name, and API requests without the token.
    httplib::Server::HandlerResponse CheckRequest(const httplib::Request& req, httplib::Response& res) const;
    void Create(httplib::Response& res);
    void Upload(const httplib::Request& req, httplib::Response& res);
    void StartBatch(const httplib::Request& req, httplib::Response& res);
    // Passes a request to the session's worker: the body of its answer, or
    // nothing after answering the page with the refusal.
    std::optional<nlohmann::json> Ask(Session& session, httplib::Response& res, const nlohmann::json& request);
    // The session the request's path names, or null after answering 404.
    std::shared_ptr<Session> SessionOf(const httplib::Request& req, httplib::Response& res) const;
    // Passes a request to the session's worker and its answer to the page.
    void Forward(const httplib::Request& req, httplib::Response& res, const nlohmann::json& request);

    ApiContext context_;
    HostNames hosts_;
};

// The Content-Security-Policy every answer carries.
extern const char* const kContentSecurityPolicy;

}  // namespace kestrow::serve
