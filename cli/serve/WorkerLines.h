// The worker's side of its pipes: one JSON request a line on standard
// input, one JSON answer a line on standard output.
#pragma once

#include "validate/WorkerProtocol.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace kestrow::serve {

class WorkerLines {
public:
    WorkerLines(int in, int out) : in_(in), out_(out) {}
    // The next request; nothing once the input has closed. A line that is
    // not a JSON object comes back as a JSON null.
    std::optional<nlohmann::json> Read();
    // False when the server no longer reads.
    bool Write(const nlohmann::json& answer);

private:
    int in_;
    int out_;
    validate::LineBuffer lines_;
};

// The answers a worker gives: a body with status 200, or a status and a reason.
nlohmann::json Answer(nlohmann::json body);
nlohmann::json Refusal(int status, const std::string& reason, nlohmann::json details = nullptr);

}  // namespace kestrow::serve
