#pragma once
// Keeping the view and the play space inside the map: VCamController hands the following camera the
// map's confining shape once the map has started; SetUpBorderCam puts a solid border along the edges of
// the visible screen.
#include "platform/Component.h"

class CameraFollow;
namespace engine {
class EdgeCollider2D;
class Camera;
}  // namespace engine

class VCamController : public engine::Component {
public:
    CameraFollow* confiner = nullptr;  // found on this entity when not set

    void Start() override;

private:
    engine::Routine TakeBounds();
};

class SetUpBorderCam : public engine::Component {
public:
    engine::EdgeCollider2D* col = nullptr;
    engine::Camera* cam = nullptr;
    // Above 0: the border is a play space of this half height (at the screen's aspect) around the camera's
    // first place instead of the visible screen, for a view zoomed in closer than the maps' own screen.
    float playHalfHeight = 0;

    void Start() override;
};
