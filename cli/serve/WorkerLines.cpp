/*
 * Reads requests from a descriptor into a line buffer and writes answers as single JSON lines;
 * helpers build the answer objects.
 */
#include "serve/WorkerLines.h"

#include "files/OutputFile.h"

#include <unistd.h>

#include <cerrno>

namespace kestrow::serve {

std::optional<nlohmann::json> WorkerLines::Read()
{
    char buffer[65536];
    for (;;) {
        // A line already buffered is returned before reading more. A read of 0 bytes (end of
        // input), or an error other than EINTR, ends the requests.
        if (const auto line = lines_.TakeLine()) {
            nlohmann::json request = nlohmann::json::parse(*line, nullptr, false);
            if (!request.is_object()) return nlohmann::json(nullptr);
            return request;
        }
        const ssize_t n = ::read(in_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        lines_.Append(buffer, static_cast<size_t>(n));
    }
}

bool WorkerLines::Write(const nlohmann::json& answer)
{
    // Invalid UTF-8 from a file or the module becomes U+FFFD rather than an exception.
    const std::string text = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return files::WriteAll(out_, text);
}

nlohmann::json Answer(nlohmann::json body) { return {{"status", 200}, {"body", std::move(body)}}; }

nlohmann::json Refusal(int status, const std::string& reason, nlohmann::json details)
{
    nlohmann::json answer = {{"status", status}, {"error", reason}};
    // Details go in as the body only when given.
    if (!details.is_null()) answer["body"] = std::move(details);
    return answer;
}

}  // namespace kestrow::serve
