// Ctrl-C and kill (SIGINT, SIGTERM) during a batch: they are held off every
// thread of the process while this lives, and a thread of its own takes
// them, so that the batch can stop between files: the saves under way end
// with their file complete and in place, the ones not begun are dropped, and
// no temporary file stays behind. A second signal ends the process at once
// (what its saves leave behind are temporary files the next run removes).
// A write to a pipe nobody reads any more fails instead of ending the
// process; the batch then stops as on a signal (OutputLost).
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace kestrow::cli {

class InterruptWatch {
public:
    // Construct before any other thread starts, so they all inherit the mask.
    // `onSignal` runs on the watching thread when the first signal comes.
    explicit InterruptWatch(std::function<void()> onSignal);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came, or 0.
    int Signal() const { return signal_.load(); }

    // What the batch reports has no reader any more: it stops as on the
    // first signal, with SIGPIPE as the signal that came.
    void OutputLost();

private:
    void Watch();
    // Takes `signal` as the first one; false when one came before.
    bool First(int signal);

    std::function<void()> onSignal_;
    std::atomic<int> signal_{0};
    std::atomic<bool> finished_{false};
    std::thread watcher_;
};

}  // namespace kestrow::cli
