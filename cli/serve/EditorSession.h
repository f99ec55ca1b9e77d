// One browser session's editor, in its worker process: the module loaded
// once, the images opened into it, and the requests the server passes on
// (open, document, preview, run, and the live dialog's steps).
#pragma once

#include "ImageDocuments.h"
#include "ItemChecks.h"
#include "serve/WorkerLines.h"

#include "session/Editor.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace kestrow::serve {

class EditorSession {
public:
    // Loads the module; throws cli::UsageError when it cannot be loaded.
    EditorSession(const std::string& modulePath, uint64_t maxPixels);

    // The answer to one request. A run with the dialog answers the page's
    // steps on `lines` while the dialog is open and returns the answer to
    // the step that ended it; `inputClosed` is set when the server went
    // away meanwhile.
    nlohmann::json Answer(const nlohmann::json& request, WorkerLines& lines, bool& inputClosed);

private:
    nlohmann::json Open(const nlohmann::json& request);
    nlohmann::json DocumentInfo();
    nlohmann::json Preview(const nlohmann::json& request);
    nlohmann::json Run(const nlohmann::json& request, WorkerLines& lines, bool& inputClosed);
    // Undo, redo, and going to a state of the History panel.
    nlohmann::json StepHistory(const nlohmann::json& request);
    // The document written into the served folder, or encoded for a download.
    nlohmann::json Save(const nlohmann::json& request);
    nlohmann::json Download(const nlohmann::json& request);
    // The last step recorded in this session, as the Actions panel shows it.
    nlohmann::json LastStepInfo() const;

    std::string module_;
    host::Editor editor_;
    cli::ImageDocuments images_;
    cli::ModuleTerms terms_;
    struct OpenedFile {
        std::string path;  // where the worker reads it
        std::string name;  // what the page calls it: the folder's name, or the upload's
    };
    std::map<int32_t, OpenedFile> files_;  // the file each document was opened from, by id
    std::optional<host::Descriptor> lastStep_;  // what the last run that recorded recorded
};

}  // namespace kestrow::serve
