#include "serve/ServeWorker.h"

#include "RunSupport.h"
#include "serve/EditorSession.h"
#include "serve/WorkerLines.h"

#include "image/VipsStart.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace kestrow::serve {

int ServeWorkerMain(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "kestrow: " << kWorkerArgument << " is started by kestrow serve only\n";
        return 2;
    }
    // Whatever the module or a library prints must not mix with the
    // answers: those go to the pipe the server gave as standard output,
    // everything else to standard error.
    const int answers = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    WorkerLines lines(STDIN_FILENO, answers);
    host::StartVips();
    std::unique_ptr<EditorSession> session;
    try {
        session = std::make_unique<EditorSession>(argv[2], std::strtoull(argv[3], nullptr, 10));
    } catch (const std::exception& error) {
        lines.Write(Refusal(500, error.what()));
        return 1;
    }
    lines.Write(Answer({{"ready", true}}));
    for (;;) {
        const auto request = lines.Read();
        if (!request) return 0;
        bool inputClosed = false;
        const nlohmann::json answer = session->Answer(*request, lines, inputClosed);
        if (inputClosed || !lines.Write(answer)) return 0;
    }
}

}  // namespace kestrow::serve
