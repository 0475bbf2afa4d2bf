#pragma once
// Presses keys and pad buttons through the engine's input for tests that play a screen without a
// mouse, and walks the focus to check that every widget of a screen can be reached.
#include <SDL2/SDL_events.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiSystem.h"
#include "../platform/input/InputEvents.h"

namespace test_keys {

inline engine::FocusNavigator& Nav() {
    return engine::UiSystem::current()->navigator();
}

inline std::string Focused() {
    engine::Entity* f = Nav().focused();
    return f ? f->name() : "";
}

// step(n) runs n frames.
inline void Key(SDL_Scancode sc, const std::function<void(int)>& step) {
    engine::Input::Inject(test_input::Key(sc, true));
    step(1);
    engine::Input::Inject(test_input::Key(sc, false));
    step(1);
}

inline void Pad(SDL_GameControllerButton b, const std::function<void(int)>& step) {
    engine::Input::Inject(test_input::PadButton(b, true));
    step(1);
    engine::Input::Inject(test_input::PadButton(b, false));
    step(1);
}

// The widgets that can be reached from the focused one with the four arrows.
inline std::set<engine::Entity*> Reachable(const std::function<void(int)>& step) {
    std::vector<engine::Entity*> queue{Nav().focused()};
    std::set<engine::Entity*> seen{Nav().focused()};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (SDL_Scancode k : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}) {
            Nav().SetFocus(queue[i]);
            step(1);
            // Left and right change a slider: only up and down leave one.
            Key(k, step);
            engine::Entity* now = Nav().focused();
            if (now && seen.insert(now).second) queue.push_back(now);
        }
    }
    Nav().SetFocus(queue.front());
    step(1);
    return seen;
}

inline std::set<engine::Entity*> Candidates() {
    return {Nav().candidates().begin(), Nav().candidates().end()};
}

inline std::set<std::string> CandidateNames() {
    std::set<std::string> out;
    for (engine::Entity* e : Nav().candidates()) out.insert(e->name());
    return out;
}

}  // namespace test_keys
