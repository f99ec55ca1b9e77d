// A fixed set of threads running the saves of a batch, fed through a queue
// of bounded length, so that the images waiting to be written (each a lazy
// pipeline holding its open input) stay few however long the batch.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrow::cli {

class SaverPool {
public:
    // `threads` workers (at least 1); Submit waits while `capacity` tasks
    // (at least 1) are waiting.
    SaverPool(unsigned threads, size_t capacity);
    // Runs what is queued, then joins the workers.
    ~SaverPool();
    SaverPool(const SaverPool&) = delete;
    SaverPool& operator=(const SaverPool&) = delete;

    // Queues `task`, waiting for room; false (and `task` dropped) once the
    // pool is stopped.
    bool Submit(std::function<void()> task);
    // Returns once every task submitted so far has run.
    void Wait();
    // Drops the tasks still waiting (those running finish) and refuses new ones.
    // Returns how many were dropped.
    size_t Stop();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    size_t capacity_;
    size_t running_ = 0;
    bool stopped_ = false;
    bool closing_ = false;
    std::vector<std::thread> workers_;  // last: started once the rest is ready
};

}  // namespace kestrow::cli
