/*
 * Holds the table's mutex only for map lookups and changes, never while a worker starts or a
 * session is destroyed. Dropping a session's last shared_ptr destroys it, which kills its worker
 * and removes its uploads. Callers of Find keep that pointer, so a removed or idle-ended session
 * lives on until their request lets go.
 */
#include "serve/SessionTable.h"

#include "serve/RandomToken.h"

#include <algorithm>
#include <vector>

namespace kestrow::serve {

std::shared_ptr<Session> SessionTable::Create(std::string& name, std::string& error, bool& full)
{
    full = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (sessions_.size() >= cap_) {
            full = true;
            error = "the server already runs " + std::to_string(cap_) + " sessions; end one or wait for one to go idle";
            return nullptr;
        }
    }
    // The worker starts outside the lock, since start_ may wait for its greeting, and other
    // requests must not be held up meanwhile.
    auto session = std::make_shared<Session>();
    session->worker = start_(error);
    if (!session->worker) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked again: another request may have taken the last place meanwhile.
    if (sessions_.size() >= cap_) {
        full = true;
        error = "the server already runs " + std::to_string(cap_) + " sessions; end one or wait for one to go idle";
        // Returning drops `session`, so the worker just started is killed.
        return nullptr;
    }
    name = RandomToken(16);
    sessions_[name] = session;
    return session;
}

std::shared_ptr<Session> SessionTable::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = sessions_.find(name);
    return found == sessions_.end() ? nullptr : found->second;
}

bool SessionTable::Remove(const std::string& name)
{
    // Keeps the session past the lock's release, so that, if this was its last owner, its worker
    // ends without the table locked.
    std::shared_ptr<Session> removed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = sessions_.find(name);
        if (found == sessions_.end()) return false;
        removed = std::move(found->second);
        sessions_.erase(found);
    }
    // The worker ends once the request still using it (if any) lets go.
    return true;
}

size_t SessionTable::EndIdle()
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Session>> ended;
    // Declared after `ended`, so the lock is released before `ended` is destroyed, and the ended
    // sessions' workers are killed with the table unlocked.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        Session& session = *it->second;
        // try_to_lock: a session whose request or batch holds a mutex is skipped this round rather
        // than waited for.
        std::unique_lock<std::mutex> busy(session.mutex, std::try_to_lock);
        // A batch keeps its session in use while it runs, and until the
        // idle limit after its end, for the page to see its summary.
        std::unique_lock<std::mutex> batchBusy(session.batchMutex, std::try_to_lock);
        // Example: last request 10 s ago, batch active 2 s ago, idle limit 5 s: lastUsed is 2 s
        // ago and the session stays.
        const auto lastUsed = batchBusy.owns_lock() && session.batch
                                  ? std::max(session.lastUsed, session.batch->LastActive())
                                  : session.lastUsed;
        if (busy.owns_lock() && batchBusy.owns_lock() && now - lastUsed > idleLimit_) {
            batchBusy.unlock();
            busy.unlock();
            ended.push_back(std::move(it->second));
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
    return ended.size();
}

size_t SessionTable::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_.size();
}

}  // namespace kestrow::serve
