/*
 * Draws the validator's progress as a single bar line on a terminal stream. The constructor keeps
 * the stream only when it is a terminal, so Observer hands the validator a callback into Show only
 * then. Show redraws the line, with stage_ and last_ throttling how often it does so. The
 * destructor wipes the line, but only if Show ever drew it, so that whatever is printed next
 * starts on a clean line.
 */
#include "ValidateProgress.h"

#include "Terminal.h"

#include <string>

namespace kestrow::cli {
namespace {

// Redrawn at most this often within a stage; a new stage always shows.
constexpr std::chrono::milliseconds kRedraw{100};
constexpr int kBarWidth = 20;

}  // namespace

ValidateProgress::ValidateProgress(std::FILE* stream) : stream_(IsTerminal(stream) ? stream : nullptr) {}

ValidateProgress::~ValidateProgress()
{
    if (shown_) {
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
    }
}

validate::ProgressObserver ValidateProgress::Observer()
{
    if (!stream_) return {};
    return [this](const validate::Progress& progress) { Show(progress); };
}

void ValidateProgress::Show(const validate::Progress& progress)
{
    const auto now = std::chrono::steady_clock::now();
    // A redraw is skipped only when both hold: the stage is unchanged and less than kRedraw has
    // passed. A new stage number always passes.
    if (progress.stageNumber == stage_ && now - last_ < kRedraw) return;
    stage_ = progress.stageNumber;
    last_ = now;
    // A report of zero stages is taken as one, so the division below never divides by zero.
    const unsigned stages = progress.stages == 0 ? 1 : progress.stages;
    // The bar counts finished stages. With 4 stages, stage 3 fills 20*2/4 = 10 cells, and stage 1
    // fills none.
    const int filled = static_cast<int>(kBarWidth * (progress.stageNumber - 1) / stages);
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(stream_, "\r\033[K[%s] %u/%u %.40s: %u cases, %u violations", bar.c_str(), progress.stageNumber,
                 progress.stages, progress.stage.c_str(), progress.cases, progress.violations);
    std::fflush(stream_);
    shown_ = true;
}

}  // namespace kestrow::cli
