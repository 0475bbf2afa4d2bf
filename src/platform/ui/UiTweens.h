#pragma once
// Tween helpers for screen elements. Each tween's target is the element's entity (it dies with it);
// a zero duration applies the value at once, in the same frame.
#include "platform/Math.h"
#include "platform/Tween.h"

namespace engine {

class RectTransform;
class Graphic;
class UiImage;
class CanvasGroup;

Tween* TweenAnchorPos(RectTransform& rt, Vector2 to, float duration);
Tween* TweenAnchorPosX(RectTransform& rt, float to, float duration);
Tween* TweenAnchorPosY(RectTransform& rt, float to, float duration);
// sizeDelta.
Tween* TweenSize(RectTransform& rt, Vector2 to, float duration);
// Alpha of an image, a text or any graphic.
Tween* TweenFade(Graphic& g, float alpha, float duration);
Tween* TweenFade(CanvasGroup& g, float alpha, float duration);
Tween* TweenColor(Graphic& g, Color to, float duration);
Tween* TweenFillAmount(UiImage& img, float to, float duration);

}  // namespace engine
