#pragma once
// The path-finder's face on an entity: one request at a time, the newest one wins, and nothing is
// delivered once the entity is deactivated or gone.
#include <functional>

#include "platform/Component.h"
#include "platform/ai/PathFinder.h"

namespace engine {

class Seeker : public Component {
public:
    // Cancels a request still waiting, then asks the scene's path-finder.
    PathRequestHandle StartPath(Vector3 start, Vector3 end, std::function<void(const PathResult&)> onDone);
    void CancelCurrentPathRequest();
    // No request waiting.
    bool IsDone() const;

    void OnDisable() override { CancelCurrentPathRequest(); }
    void OnDestroy() override { CancelCurrentPathRequest(); }

private:
    PathRequestHandle current_;
};

}  // namespace engine
