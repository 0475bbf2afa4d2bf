/*
 * Sets up two limits at start: the shape that confines the following camera, and an edge collider
 * around the play space. The first waits briefly for the run context, while the second is worked
 * out once from the camera's place at that moment and does not follow it later.
 */
#include "rig/CameraBounds.h"

#include "platform/Entity.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"
#include "rig/CameraFollow.h"
#include "core/RunContext.h"

void VCamController::Start() {
    if (!confiner) confiner = entity()->GetComponent<CameraFollow>();
    StartRoutine(TakeBounds());
}

engine::Routine VCamController::TakeBounds() {
    // Lets the run controller and the map finish their own start first.
    co_await engine::WaitSeconds(0.05f);
    RunContext* run = RunContext::Find(scene());
    if (confiner && run) {
        confiner->SetBoundingShape(run->confiner.get());
        // Must come after the shape is set, so that the jump is already confined.
        confiner->SnapToTarget();
    }
}

void SetUpBorderCam::Start() {
    col = entity()->GetComponent<engine::EdgeCollider2D>();
    cam = engine::Camera::main();
    if (!col || !cam) return;
    std::vector<engine::Vector2> points;
    // The first corner is repeated at the end to close the loop.
    const engine::Vector2 corners[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const engine::Transform& t = entity()->transform();
    const engine::Vector3 at = cam->transform()->position();
    const engine::Vector2 half(playHalfHeight * cam->camera2D().aspect(), playHalfHeight);
    for (engine::Vector2 c : corners) {
        // c * 2 - 1 maps 0 to -1 and 1 to +1, so a corner lies one half extent to either side of
        // the camera.
        engine::Vector3 w = playHalfHeight > 0
                                ? engine::Vector3(at.x + (c.x * 2 - 1) * half.x, at.y + (c.y * 2 - 1) * half.y, 0)
                                : cam->ViewportToWorldPoint(engine::Vector3(c.x, c.y, 0));
        // The collider's points are local, so the world corners are converted first.
        engine::Vector3 local = t.InverseTransformPoint(w);
        points.emplace_back(local.x, local.y);
    }
    col->SetPoints(std::move(points));
}
