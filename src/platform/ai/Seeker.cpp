/*
 * Passes path requests to the scene's path-finder and holds the newest handle, which cancelling
 * and IsDone both work from.
 */
#include "platform/ai/Seeker.h"

#include "platform/Entity.h"

namespace engine {

PathRequestHandle Seeker::StartPath(Vector3 start, Vector3 end,
                                    std::function<void(const PathResult&)> onDone) {
    if (!scene()) return {};
    // Must come before the new request: current_ is overwritten below, and the old request could
    // then no longer be cancelled.
    CancelCurrentPathRequest();
    PathFinder& finder = PathFinder::Of(*scene());
    current_ = finder.RequestPath(start, end, std::move(onDone), this);
    return current_;
}

void Seeker::CancelCurrentPathRequest() {
    if (!current_ || !scene()) return;
    if (PathFinder* finder = scene()->FindService<PathFinder>()) finder->Cancel(current_);
    current_ = {};
}

bool Seeker::IsDone() const {
    if (!current_ || !scene()) return true;
    PathFinder* finder = scene()->FindService<PathFinder>();
    return !finder || !finder->IsPending(current_);
}

}  // namespace engine
