#pragma once
// A headless app with input and the UI, a canvas, and helpers that press the screen through the same
// SDL events a player's fingers and mouse produce.
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "support/TestApp.h"

namespace test_ui {

struct UiFixture : testing_support::AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        SetScreen(1920, 1080);
        canvas = engine::CreateCanvas(scene(), "Canvas");
    }
    void TearDown() override {
        AppFixture::TearDown();
        engine::Input::Reset();
    }

    void Frames(int n) { StepFrames(n); }

    void SetScreen(int w, int h) {
        engine::Input::SetScreenSize(w, h);
        screenW = w;
        screenH = h;
    }

    // A drawn, hit-testable element (an image) under a parent, anchored at its centre.
    engine::Entity* Element(engine::Entity* parent, const std::string& name, engine::Vector2 pos,
                            engine::Vector2 size) {
        engine::Entity* e = engine::CreateUiElement(parent, name, pos, size);
        e->AddComponent<engine::UiImage>();
        return e;
    }
    engine::Entity* Element(const std::string& name, engine::Vector2 pos, engine::Vector2 size) {
        return Element(canvas->entity(), name, pos, size);
    }
    engine::Button* MakeButton(const std::string& name, engine::Vector2 pos, engine::Vector2 size) {
        return Element(name, pos, size)->AddComponent<engine::Button>();
    }
    // The screen pixel of a point given in canvas units from the screen centre.
    engine::Vector2 Screen(engine::Vector2 canvasFromCentre) const {
        float k = canvas->scaleFactor();
        return {screenW / 2.0f + canvasFromCentre.x * k, screenH / 2.0f + canvasFromCentre.y * k};
    }

    // Fingers, in screen pixels with the origin bottom-left; each call runs one frame.
    void FingerDown(engine::Vector2 p, int id = 1) { Send(SDL_FINGERDOWN, p, id); }
    void FingerMove(engine::Vector2 p, int id = 1) { Send(SDL_FINGERMOTION, p, id); }
    void FingerUp(engine::Vector2 p, int id = 1) { Send(SDL_FINGERUP, p, id); }
    void Tap(engine::Vector2 p, int id = 1) {
        FingerDown(p, id);
        FingerUp(p, id);
        StepFrames(1);
    }
    void MouseMove(engine::Vector2 p) {
        engine::Input::Inject(test_input::MouseMove(WinX(p), WinY(p)));
        StepFrames(1);
    }
    void MouseButton(engine::Vector2 p, bool down) {
        engine::Input::Inject(test_input::MouseButton(down, WinX(p), WinY(p)));
        StepFrames(1);
    }

    engine::Canvas* canvas = nullptr;
    int screenW = 1920, screenH = 1080;

private:
    void Send(Uint32 type, engine::Vector2 p, int id) {
        engine::Input::Inject(test_input::Finger(type, id, p.x / screenW, 1.0f - p.y / screenH));
        StepFrames(1);
    }
    int WinX(engine::Vector2 p) const { return static_cast<int>(p.x); }
    int WinY(engine::Vector2 p) const { return static_cast<int>(screenH - p.y); }
};

}  // namespace test_ui
