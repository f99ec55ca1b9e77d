/*
 * Owns documents in opening order. Ids start at 1 and rise only when an open succeeds, and
 * CloseAll does not reset them.
 */
#include "editor/DocumentSet.h"

namespace kestrow::host {

Document& DocumentSet::Open(int32_t width, int32_t height, double resolution,
                            std::shared_ptr<const DocumentImage> image)
{
    documents_.push_back(std::make_unique<Document>(nextId_, width, height, resolution, std::move(image)));
    ++nextId_;
    return *documents_.back();
}

void DocumentSet::CloseAll() { documents_.clear(); }

}  // namespace kestrow::host
