/*
 * Links a component to its entity and scene: switching it on and off, running its routines and
 * naming it in logs. The entity supplies the scene, which does the activation and owns the routine
 * scheduler. Without an entity the look-ups give null and the switches only store their flag.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/Entity.h"
#include "platform/Debug.h"
#include "platform/Scene.h"

namespace engine {

Transform* Component::transform() const { return entity_ ? &entity_->transform() : nullptr; }
Scene* Component::scene() const { return entity_ ? entity_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && entity_ && entity_->activeInHierarchy();
}

// The flag changes even under an inactive entity, but callbacks wait until the entity is active.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!entity_ || !entity_->activeInHierarchy()) return;
    if (on) entity_->scene()->ActivateComponent(this);
    else if (enabledCalled_) {
        // Cleared before the callback, so a nested call cannot run OnDisable a second time for the
        // same OnEnable.
        enabledCalled_ = false;
        Scene::Guard(this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    if (!entity_ || !entity_->activeInHierarchy()) {
        Debug::LogWarningf("Routine not started: {} is inactive", DescribeComponent(this));
        return {};
    }
    return entity_->scene()->routines().Start(std::move(r), this);
}

void Component::StopRoutine(RoutineHandle h) {
    if (h.scheduler) h.scheduler->Stop(h);
}

void Component::StopAllRoutines() {
    if (entity_) entity_->scene()->routines().StopAllOf(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // raw name is used.
    std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string n = (status == 0 && dem) ? dem.get() : mangled;
    auto pos = n.rfind("::");
    return pos == std::string::npos ? n : n.substr(pos + 2);
}

std::string DescribeComponent(const Component* c) {
    if (!c) return "?";
    std::string e = c->entity() ? c->entity()->name() : std::string("?");
    return e + "/" + c->TypeName();
}

}  // namespace engine
