/*
 * Simulates playback with bookkeeping alone, on a fixed array of slots in which an id of 0 marks a
 * free one. Start fills a slot and hands out an id made of the slot number and a generation. Each
 * later call goes through Find, which ignores an id whose voice has ended or been replaced. Time
 * moves in Update alone, which also wraps loops and frees voices that reach their end, so between
 * two updates positions change only by Seek.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"

namespace engine {
namespace {
// Brings a time into the clip: with a length of 2 s, 5.5 becomes 1.5 when looping and 2 otherwise.
// A looping clip without length gives 0, since fmod by zero would be NaN.
double Wrap(double t, double length, bool loop) {
    if (t < 0) t = 0;
    if (loop) return length > 0 ? std::fmod(t, length) : 0.0;
    return std::min(t, length);
}
}  // namespace

SilentAudioBackend::SilentAudioBackend(int voices) : voices_(std::clamp(voices, 1, kMaxVoices)) {}

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) {
    // Free slots hold id 0, so without this test a lookup of 0 could match one. Below, a slot
    // number past the array is clamped to the last slot, where the id comparison rejects it.
    if (id == 0) return nullptr;
    Voice& v = voices_[std::min<size_t>(detail::VoiceSlot(id), voices_.size() - 1)];
    return v.id == id ? &v : nullptr;
}
const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
    return const_cast<SilentAudioBackend*>(this)->Find(id);
}

VoiceId SilentAudioBackend::Start(const VoiceStart& s) {
    if (!s.clip || s.clip->frames() == 0) return 0;
    const int slot = detail::PickVoiceSlot<Voice>(voices_.data(), static_cast<int>(voices_.size()),
                                                  [](const Voice& v) { return v.id != 0; });
    if (slot < 0) {
        if (!warnedFull_)
            Debug::LogWarningf(
                "Audio: all {} voices are busy with looping or channel clips; '{}' is not played "
                "(further drops are not logged)",
                voices_.size(), s.clip->name());
        warnedFull_ = true;
        return 0;
    }
    // The generation is cut to the bits the slot number leaves free and skips 0 when it wraps,
    // because id 0 means "no voice".
    generation_ = (generation_ + 1) & ((1u << (32 - detail::kVoiceSlotBits)) - 1);
    if (generation_ == 0) generation_ = 1;
    Voice& v = voices_[slot];
    // Resetting the whole slot first drops whatever it held, so an older id for it no longer
    // matches.
    v = Voice{};
    v.id = detail::MakeVoiceId(slot, generation_);
    v.clip = s.clip;
    v.position = Wrap(s.offset, s.clip->length(), s.loop);
    v.volume = s.volume;
    v.pitch = s.pitch;
    v.loop = s.loop;
    v.oneShot = s.oneShot;
    v.paused = false;
    v.order = ++order_;
    return v.id;
}

void SilentAudioBackend::Stop(VoiceId id) {
    if (Voice* v = Find(id)) *v = Voice{};
}

void SilentAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) v->paused = paused;
}
void SilentAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}
void SilentAudioBackend::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = pitch;
}
void SilentAudioBackend::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}
void SilentAudioBackend::Seek(VoiceId id, float seconds) {
    if (Voice* v = Find(id)) v->position = Wrap(seconds, v->clip->length(), v->loop);
}

bool SilentAudioBackend::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}
float SilentAudioBackend::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? static_cast<float>(v->position) : 0.0f;
}
float SilentAudioBackend::Volume(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->volume : 0.0f;
}
float SilentAudioBackend::Pitch(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->pitch : 0.0f;
}
const AudioClip* SilentAudioBackend::Clip(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->clip.get() : nullptr;
}

std::vector<VoiceId> SilentAudioBackend::ActiveIds() const {
    std::vector<VoiceId> ids;
    for (const Voice& v : voices_)
        if (v.id != 0) ids.push_back(v.id);
    return ids;
}

int SilentAudioBackend::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void SilentAudioBackend::Update(float dt) {
    for (Voice& v : voices_) {
        if (v.id == 0) continue;
        const double length = v.clip->length();
        if (!pausedAll_ && !v.paused && dt > 0) v.position += static_cast<double>(dt) * v.pitch;
        // Checked even when no time passed, so a voice sought to its very end is freed by the next
        // Update. A loop keeps its overshoot: 2.3 s in a 2 s clip goes on at about 0.3 s.
        if (v.position < length) continue;
        if (v.loop && length > 0)
            v.position = std::fmod(v.position, length);
        else
            v = Voice{};
    }
}

}  // namespace engine
