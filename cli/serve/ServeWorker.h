// The worker process of one browser session: kestrow started again by the
// server with a hidden first argument, holding the session's editor.
#pragma once

namespace kestrow::serve {

// The hidden argument: kestrow --serve-worker MODULE MAX_PIXELS
constexpr const char* kWorkerArgument = "--serve-worker";

// Serves requests from standard input until it closes; the exit status.
int ServeWorkerMain(int argc, char** argv);

}  // namespace kestrow::serve
