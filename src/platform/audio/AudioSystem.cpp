/*
 * Chooses a backend and tracks living systems in creation order, so Current can return the newest.
 * Both constructors register the object and the destructor removes it by address, so systems may
 * be destroyed in any order: with A then B made, destroying B makes A current again.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/Debug.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

namespace engine {
namespace {
// A function-local static is built on first use, so systems created during static initialisation
// can register too.
std::vector<AudioSystem*>& Living() {
    static std::vector<AudioSystem*> systems;
    return systems;
}

std::shared_ptr<AudioBackend> OpenBackend(AudioMode mode, int voices) {
    if (mode == AudioMode::Auto) {
        try {
            return std::make_shared<MixerAudioBackend>(voices);
        } catch (const std::exception& e) {
            Debug::LogWarningf("Audio: no sound device ({}); running without sound", e.what());
        }
    }
    // Reached for Silent mode and also after a failed device open, so a backend is returned either
    // way.
    return std::make_shared<SilentAudioBackend>(voices);
}
}  // namespace

AudioSystem::AudioSystem(AudioMode mode, int voices) : backend_(OpenBackend(mode, voices)) {
    Register();
}

AudioSystem::AudioSystem(std::shared_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_shared<SilentAudioBackend>()) {
    Register();
}

void AudioSystem::Register() {
    Living().push_back(this);
    registered_ = true;
}

AudioSystem::~AudioSystem() {
    if (!registered_) return;
    auto& v = Living();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

AudioSystem& AudioSystem::Current() {
    auto& v = Living();
    if (!v.empty()) return *v.back();
    // Not in the living list: it is the fallback, never "made" by anyone.
    static AudioSystem* fallback = [] {
        // The constructor registers the fallback like any other system, so it is taken off the
        // list again. It is never deleted, which keeps the returned reference valid until the
        // process ends.
        auto* s = new AudioSystem(std::make_shared<SilentAudioBackend>());
        auto& list = Living();
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
        s->registered_ = false;
        return s;
    }();
    return *fallback;
}

}  // namespace engine
