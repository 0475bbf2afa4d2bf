/*
 * Keeps a line renderer's points on a quadratic curve through a limb's joints, refreshed in either
 * the physics step or the late update.
 */
#include "rig/BodyPartRenderer.h"

#include <algorithm>

#include "core/BezierCurve.h"
#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/render/LineRenderer.h"

void BodyPartRenderer::Awake() {
    if (!line) line = entity()->GetComponent<engine::LineRenderer>();
    if (!line) line = entity()->AddComponent<engine::LineRenderer>();
    // Refresh writes the joints' world positions, so the line must not apply its own transform to
    // them.
    line->useWorldSpace = true;
    line->numCapVertices = 5;
    line->SetPositionCount(std::max(segmentCount, 2));
}

void BodyPartRenderer::SetColor(engine::Color c) {
    partColor = c;
    if (line) line->SetColor(c);
}

void BodyPartRenderer::Refresh() {
    if (!line || !start || !mid || !end) return;
    // At least two points, as the division by n - 1 below would otherwise be by zero.
    const int n = std::max(segmentCount, 2);
    if (line->positionCount() != n) line->SetPositionCount(n);
    engine::Vector3 a = start->position(), b = mid->position(), c = end->position();
    for (int i = 0; i < n; ++i) {
        // With 10 points t runs 0, 1/9 and so on to 1, so both ends are included.
        t = static_cast<float>(i) / static_cast<float>(n - 1);
        line->SetPosition(i, BezierCurve::QuadraticBezier(a, b, c, t));
    }
}

void BodyPartRenderer::FixedUpdate() {
    if (useFixedUpdate) Refresh();
}

void BodyPartRenderer::LateUpdate() {
    if (!useFixedUpdate) Refresh();
}
