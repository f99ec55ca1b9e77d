#include "InterruptWatch.h"

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <ctime>

namespace kestrow::cli {

#ifndef _WIN32
namespace {

sigset_t Watched()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    ::signal(SIGPIPE, SIG_IGN);
    const sigset_t set = Watched();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch()
{
    finished_ = true;
    watcher_.join();
    // A signal that came after the batch ended is taken here, as the
    // batch's own; the mask is left as it was for the rest of the exit.
}

void InterruptWatch::Watch()
{
    const sigset_t set = Watched();
    const timespec wait{0, 100 * 1000 * 1000};
    while (!finished_) {
        const int signal = sigtimedwait(&set, nullptr, &wait);
        if (signal <= 0) continue;
        if (!First(signal)) _exit(128 + signal);  // the second one: at once
    }
}

void InterruptWatch::OutputLost() { First(SIGPIPE); }

#else

// The batch is not built for Windows (no images there): nothing to watch.
InterruptWatch::InterruptWatch(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {}
InterruptWatch::~InterruptWatch() = default;
void InterruptWatch::Watch() {}
void InterruptWatch::OutputLost() { First(13); }  // SIGPIPE's number where it exists

#endif

bool InterruptWatch::First(int signal)
{
    int none = 0;
    if (!signal_.compare_exchange_strong(none, signal)) return false;
    if (onSignal_) onSignal_();
    return true;
}

}  // namespace kestrow::cli
