#pragma once
// Builders for pictures assembled from flat shapes in code: a shape with its fill and draw order set,
// everything else at its defaults.
#include <vector>

#include "platform/render/ShapeRenderer.h"

namespace engine {

class Entity;

// A shape on `e` itself.
ShapeRenderer* AddShape(Entity& e, ShapeRenderer::Shape kind, Color color, int sortingOrder);

// A polygon (local points, in order) on a new child `name` of `parent`.
ShapeRenderer* AddPolygon(Entity& parent, const char* name, std::vector<Vector2> points, Color color,
                          int sortingOrder);

}  // namespace engine
