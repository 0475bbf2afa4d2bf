// What the browser page calls into the game: the page being hidden or shown, and where a named
// on-screen element is (tests tap buttons by their place, as a player does).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "platform/App.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/persist/BrowserStorage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

// Hidden (1) pauses and saves as losing focus does on the desktop, then stores the data folder.
extern "C" EMSCRIPTEN_KEEPALIVE void shardfall_page_hidden(int hidden) {
    if (App* app = App::current()) app->NotifyFocus(hidden == 0);
    if (hidden) BrowserStorage::FlushNow();
}

namespace {
// "Joystick/Background": the entity is named by the last part and its parents by the ones before.
bool NamedPath(Entity* e, std::string_view path) {
    while (e) {
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (e->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        Transform* parent = e->transform().parent();
        e = parent ? parent->entity() : nullptr;
    }
    return false;
}
}  // namespace

// The centre of the first shown element with this name (or "parent/name" path), as fractions of the canvas from its top-left
// ("0.5 0.8"); empty when none is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shardfall_ui_point(const char* name) {
    static std::string out;
    out.clear();
    Renderer* r = Renderer::Current();
    const int sw = Input::screenWidth(), sh = Input::screenHeight();
    if (!r || !name || sw <= 0 || sh <= 0) return out.c_str();
    const int ow = r->outputWidth(), oh = r->outputHeight();
    const Rect view = Renderer::ComputeViewport(ow, oh, r->aspect());
    SceneManager& sm = SceneManager::Get();
    for (Scene* s : {sm.GetActiveScene(), &sm.persistentScene()}) {
        if (!s) continue;
        for (const auto& e : s->entities()) {
            if (!e->activeInHierarchy() || !NamedPath(e.get(), name)) continue;
            auto* rt = e->GetComponent<RectTransform>();
            if (!rt) continue;
            // Screen positions run from the view's bottom-left; the page counts from the canvas's top-left.
            const Vector2 c = rt->screenRect().center();
            const float x = view.x + c.x * view.width / static_cast<float>(sw);
            const float y = view.y + (static_cast<float>(sh) - c.y) * view.height / static_cast<float>(sh);
            out = fmt::format("{} {}", x / static_cast<float>(ow), y / static_cast<float>(oh));
            return out.c_str();
        }
    }
    return out.c_str();
}
#endif
