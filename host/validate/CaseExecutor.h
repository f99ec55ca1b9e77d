// Runs cases for the validator. The isolated executor runs them in a
// worker process, so a module that crashes or hangs is reported as such and
// the validation goes on.
#pragma once

#include "validate/CaseRunner.h"

#include <memory>
#include <optional>
#include <string>

namespace kestrow::validate {

class CaseExecutor {
public:
    virtual ~CaseExecutor() = default;
    virtual CaseResult Execute(const CaseId& id) = 0;
};

std::unique_ptr<CaseExecutor> MakeInProcessExecutor(std::string modulePath);
// A case that runs longer than `timeoutSeconds` is reported as a hang.
std::unique_ptr<CaseExecutor> MakeIsolatedExecutor(std::string modulePath, int timeoutSeconds);

// Where processes cannot fork, a worker is the running program started again
// with an argument of its own, so every program that makes an isolated
// executor calls this first thing in main. When this run of the program is
// such a worker, it serves cases until the validator is done with it and
// returns the program's exit status; otherwise it returns nothing at once.
std::optional<int> ServeAsWorkerIfAsked(int argc, char** argv);

}  // namespace kestrow::validate
