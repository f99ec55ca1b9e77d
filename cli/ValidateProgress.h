// The validation's progress on a terminal: one line on stderr, redrawn in
// place as stages start and cases end, and cleared at the end. Off a
// terminal (a file, a pipe, a test) nothing is shown.
#pragma once

#include "validate/Validator.h"

#include <chrono>
#include <cstdio>

namespace kestrow::cli {

class ValidateProgress {
public:
    // Shows progress on `stream` when it is a terminal.
    explicit ValidateProgress(std::FILE* stream);
    ~ValidateProgress();
    ValidateProgress(const ValidateProgress&) = delete;
    ValidateProgress& operator=(const ValidateProgress&) = delete;

    // The observer to hand the validator; empty when nothing is shown.
    validate::ProgressObserver Observer();

private:
    void Show(const validate::Progress& progress);

    std::FILE* stream_;
    bool shown_ = false;
    unsigned stage_ = 0;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace kestrow::cli
