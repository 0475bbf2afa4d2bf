/*
 * AddShape puts a coloured shape on the given entity itself, while AddPolygon first makes a named
 * child and gives that the shape and its points; both return the component for further setup.
 */
#include "platform/render/ShapeParts.h"

#include "platform/Entity.h"

namespace engine {

ShapeRenderer* AddShape(Entity& e, ShapeRenderer::Shape kind, Color color, int sortingOrder) {
    auto* s = e.AddComponent<ShapeRenderer>();
    s->shape = kind;
    s->color = color;
    s->sortingOrder = sortingOrder;
    return s;
}

ShapeRenderer* AddPolygon(Entity& parent, const char* name, std::vector<Vector2> points, Color color,
                          int sortingOrder) {
    Entity* part = parent.CreateChild(name);
    ShapeRenderer* s = AddShape(*part, ShapeRenderer::Shape::Polygon, color, sortingOrder);
    s->SetPoints(std::move(points));
    return s;
}

}  // namespace engine
