#pragma once
// Asynchronous grid path requests. A request is answered on a later frame, never inside the call:
// the searches run in the scene's update phase under a budget of node expansions per frame, so a
// burst of requests spreads over several frames instead of stalling one.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/ai/PathGrid.h"
#include "platform/ai/PathSearch.h"

namespace engine {

struct PathResult {
    bool error = false;
    std::vector<Vector3> vectorPath;  // world waypoints from start to end (z = 0)
    std::string message;              // why it failed
};

struct PathRequestHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const PathRequestHandle&) const = default;
};

class PathFinder final : public SceneService {
public:
    explicit PathFinder(Scene& scene) : scene_(scene) {}
    int order() const override { return 30; }
    void OnUpdate() override;

    // Replaces the grid; running and queued requests are planned on the new one.
    void SetGrid(PathGrid grid);
    bool hasGrid() const { return !grid_.empty(); }
    const PathGrid& grid() const { return grid_; }
    // Edits in place (a door opening); the grid's version change restarts a running search.
    PathGrid& editGrid() { return grid_; }

    // onDone receives the result on a later frame; the reference is only valid during the call.
    // With an owner the request is dropped once that component is gone or its entity is being destroyed.
    PathRequestHandle RequestPath(Vector3 start, Vector3 end, std::function<void(const PathResult&)> onDone,
                                  Component* owner = nullptr);
    // Returns whether the request was still waiting.
    bool Cancel(PathRequestHandle h);
    int CancelRequests(const Component* owner);
    bool IsPending(PathRequestHandle h) const;
    size_t pendingCount() const;

    // Node expansions per frame over all requests.
    int maxExpansionsPerFrame = 3000;
    // Straightens the cell path by line of sight, keeping only the turning points.
    bool smoothPaths = true;
    // How far (in cells) a start or end inside an obstacle is moved to the nearest walkable cell.
    int maxSnapCells = 12;

    static PathFinder& Of(Scene& s) { return s.Service<PathFinder>(); }

private:
    struct Request {
        uint64_t id;
        Vector3 start, end;
        std::function<void(const PathResult&)> onDone;
        const Component* owner;
        std::weak_ptr<bool> ownerLife;
        int frame;
        bool cancelled;
    };
    // Starts the front request's search; false when it is already answered (in result_).
    bool BeginFront(Request& r);
    void Deliver(Request& r);
    void BuildPath(const Request& r);
    bool OwnerGone(const Request& r) const;

    Scene& scene_;
    PathGrid grid_;
    PathSearch search_;
    bool searching_ = false;
    GridCell startCell_{}, endCell_{};
    bool startSnapped_ = false, endSnapped_ = false;
    std::deque<Request> queue_;
    PathResult result_;  // reused between deliveries
    std::vector<GridCell> cells_;
    static uint64_t nextId_;
};

}  // namespace engine
