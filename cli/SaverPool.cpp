/*
 * Runs queued tasks on a fixed set of worker threads that share one mutex and one condition
 * variable. Every change to the queue, the running count or the flags signals that variable.
 * Submit blocks callers while the queue is full, and Work takes tasks off the queue and runs them
 * outside the lock.
 */
#include "SaverPool.h"

#include <algorithm>

namespace kestrow::cli {

SaverPool::SaverPool(unsigned threads, size_t capacity) : capacity_(std::max<size_t>(capacity, 1))
{
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) workers_.emplace_back([this] { Work(); });
}

SaverPool::~SaverPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

bool SaverPool::Submit(std::function<void()> task)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Any change wakes this wait, so either a worker taking a task or Stop releases a blocked
    // caller.
    changed_.wait(lock, [this] { return stopped_ || queue_.size() < capacity_; });
    if (stopped_) return false;
    queue_.push_back(std::move(task));
    changed_.notify_all();
    return true;
}

void SaverPool::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

size_t SaverPool::Stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    const size_t dropped = queue_.size();
    queue_.clear();
    changed_.notify_all();
    return dropped;
}

void SaverPool::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        // A worker returns only once the queue is empty, so closing still lets queued tasks run
        // unless Stop has cleared them.
        if (queue_.empty()) return;  // closing, and nothing left to run
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        // The task is counted before the lock is released, so Wait never sees an empty queue while
        // a task is still under way.
        ++running_;
        changed_.notify_all();
        lock.unlock();
        task();
        task = nullptr;  // what the task held goes before the next one starts
        lock.lock();
        --running_;
        changed_.notify_all();
    }
}

}  // namespace kestrow::cli
