#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/Debug.h"

namespace engine {
namespace {
std::atomic<bool> g_deviceOpen{false};
constexpr int kChunkFrames = 1024;  // ~23 ms at 44.1 kHz: low enough latency for shots, safe on phones

long PitchKey(float pitch) {
    return std::max(1L, std::lround(pitch * 1000.0f));
}
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudioBackend::MixerAudioBackend(int voices) : slots_(std::clamp(voices, 1, kMaxVoices)) {
    if (g_deviceOpen.exchange(true)) throw std::runtime_error("the audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::string why = SDL_GetError();
        g_deviceOpen = false;
        throw std::runtime_error("SDL audio: " + why);
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceOpen = false;
        throw std::runtime_error("SDL_mixer: " + why);
    }
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    format_ = format;
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels_;
    Mix_AllocateChannels(static_cast<int>(slots_.size()));
    Debug::Logf("Audio: {} driver, {} Hz, {} channels, {} voices", deviceDriver(), rate_, channels_,
                slots_.size());
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (Slot& s : slots_) Release(s);
    for (auto& c : cache_) Mix_FreeChunk(c->chunk);
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}

std::string MixerAudioBackend::deviceDriver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "unknown";
}

void MixerAudioBackend::CountFrames(int channel, void* /*stream*/, int len, void* udata) {
    auto* self = static_cast<MixerAudioBackend*>(udata);
    if (channel < 0 || channel >= static_cast<int>(self->slots_.size())) return;
    self->slots_[channel].mixedFrames.fetch_add(static_cast<uint64_t>(len / self->frameBytes_),
                                                std::memory_order_relaxed);
}

MixerAudioBackend::Slot* MixerAudioBackend::Find(VoiceId id) {
    if (id == 0) return nullptr;
    const int i = detail::VoiceSlot(id);
    if (i >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[i].id == id ? &slots_[i] : nullptr;
}
const MixerAudioBackend::Slot* MixerAudioBackend::Find(VoiceId id) const {
    return const_cast<MixerAudioBackend*>(this)->Find(id);
}

MixerAudioBackend::Converted& MixerAudioBackend::Convert(const AudioClipPtr& clip, float pitch) {
    const long key = PitchKey(pitch);
    for (auto& c : cache_)
        if (c->clipId == clip->id() && c->pitchKey == key) return *c;

    // Linear resampling to the device rate and the pitch at once, then SDL converts the sample format.
    const double step = (key / 1000.0) * AudioClip::kSampleRate / rate_;  // clip frames per device frame
    const size_t inFrames = clip->frames();
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(std::ceil(inFrames / step)));
    const int inCh = clip->channels();
    const float* in = clip->samples().data();
    std::vector<float> f(outFrames * channels_, 0.0f);
    for (size_t o = 0; o < outFrames; ++o) {
        const double src = o * step;
        const size_t i0 = std::min(static_cast<size_t>(src), inFrames - 1);
        const size_t i1 = std::min(i0 + 1, inFrames - 1);
        const float fr = static_cast<float>(src - static_cast<double>(i0));
        float lr[2] = {0.0f, 0.0f};
        for (int c = 0; c < inCh; ++c) {
            const float a = in[i0 * inCh + c], b = in[i1 * inCh + c];
            lr[c] = a + (b - a) * fr;
        }
        if (inCh == 1) lr[1] = lr[0];
        float* out = f.data() + o * channels_;
        if (channels_ == 1) {
            out[0] = 0.5f * (lr[0] + lr[1]);
        } else {
            out[0] = lr[0];
            out[1] = lr[1];
        }
    }

    auto c = std::make_unique<Converted>();
    c->clipId = clip->id();
    c->pitchKey = key;
    c->clip = clip;
    const size_t floatBytes = f.size() * sizeof(float);
    if (format_ == AUDIO_F32SYS) {
        c->bytes.resize(floatBytes);
        std::memcpy(c->bytes.data(), f.data(), floatBytes);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(channels_), rate_, format_,
                              static_cast<Uint8>(channels_), rate_) < 0)
            throw std::runtime_error(std::string("Audio: cannot convert to the device format: ") +
                                     SDL_GetError());
        cvt.len = static_cast<int>(floatBytes);
        c->bytes.resize(floatBytes * std::max(1, cvt.len_mult));
        std::memcpy(c->bytes.data(), f.data(), floatBytes);
        cvt.buf = c->bytes.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
            throw std::runtime_error(std::string("Audio: conversion failed: ") + SDL_GetError());
        c->bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : floatBytes);
    }
    c->bytes.resize(c->bytes.size() / frameBytes_ * frameBytes_);
    c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), static_cast<Uint32>(c->bytes.size()));
    if (!c->chunk)
        throw std::runtime_error(std::string("Audio: cannot make a mixer chunk: ") + Mix_GetError());
    cache_.push_back(std::move(c));
    return *cache_.back();
}

void MixerAudioBackend::Prepare(const AudioClipPtr& clip, float pitch) {
    if (clip && clip->frames() > 0) Convert(clip, pitch);
}

void MixerAudioBackend::Halt(Slot& s) {
    const int ch = Channel(s);
    Mix_HaltChannel(ch);
    Mix_UnregisterAllEffects(ch);
    if (s.own) {
        Mix_FreeChunk(s.own);
        s.own = nullptr;
    }
    std::vector<uint8_t>().swap(s.ownBytes);
}

void MixerAudioBackend::Release(Slot& s) {
    if (s.id == 0 && !s.own) return;
    Halt(s);
    s.id = 0;
    s.clip.reset();
    s.converted = nullptr;
}

void MixerAudioBackend::Launch(Slot& s, double offset) {
    Halt(s);
    const int ch = Channel(s);
    Converted& c = *s.converted;
    const size_t bytes = c.bytes.size();
    const size_t frames = bytes / frameBytes_;
    const double length = s.clip->length();
    offset = std::max(0.0, offset);
    offset = s.loop ? (length > 0 ? std::fmod(offset, length) : 0.0) : std::min(offset, length);
    const size_t start = static_cast<size_t>(offset * rate_ / s.pitch);
    if (start >= frames) {  // started at or past the end: nothing left to hear
        Release(s);
        return;
    }
    Mix_Chunk* chunk = c.chunk;
    if (start > 0) {
        const size_t at = start * frameBytes_;
        if (s.loop) {
            s.ownBytes.resize(bytes);
            std::memcpy(s.ownBytes.data(), c.bytes.data() + at, bytes - at);
            std::memcpy(s.ownBytes.data() + (bytes - at), c.bytes.data(), at);
            s.own = Mix_QuickLoad_RAW(s.ownBytes.data(), static_cast<Uint32>(bytes));
        } else {
            s.own = Mix_QuickLoad_RAW(c.bytes.data() + at, static_cast<Uint32>(bytes - at));
        }
        chunk = s.own;
    }
    s.offset = static_cast<double>(start) * s.pitch / rate_;
    s.mixedFrames.store(0);
    const bool startPaused = s.paused || pausedAll_;
    Mix_RegisterEffect(ch, &MixerAudioBackend::CountFrames, nullptr, this);
    Mix_Volume(ch, startPaused ? 0 : MixVolume(s.volume));
    if (!chunk || Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) {
        Debug::LogWarningf("Audio: cannot play '{}': {}", s.clip->name(), Mix_GetError());
        Release(s);
        return;
    }
    if (startPaused) {
        // The mixer may have pulled a buffer between the two calls; it was silent, so start the count over.
        Mix_Pause(ch);
        s.mixedFrames.store(0);
        Mix_Volume(ch, MixVolume(s.volume));
    }
}

VoiceId MixerAudioBackend::Start(const VoiceStart& v) {
    if (!v.clip || v.clip->frames() == 0) return 0;
    for (Slot& s : slots_)
        if (s.id != 0 && !Mix_Playing(Channel(s))) Release(s);
    const int slot = detail::PickVoiceSlot<Slot>(slots_.data(), static_cast<int>(slots_.size()),
                                                 [](const Slot& s) { return s.id != 0; });
    if (slot < 0) {
        if (!warnedFull_)
            Debug::LogWarningf(
                "Audio: all {} voices are busy with looping or channel clips; '{}' is not played "
                "(further drops are not logged)",
                slots_.size(), v.clip->name());
        warnedFull_ = true;
        return 0;
    }
    Slot& s = slots_[slot];
    Release(s);
    generation_ = (generation_ + 1) & ((1u << (32 - detail::kVoiceSlotBits)) - 1);
    if (generation_ == 0) generation_ = 1;
    const float pitch = PitchKey(v.pitch) / 1000.0f;
    s.converted = &Convert(v.clip, pitch);
    s.id = detail::MakeVoiceId(slot, generation_);
    s.clip = v.clip;
    s.volume = v.volume;
    s.pitch = pitch;
    s.loop = v.loop;
    s.oneShot = v.oneShot;
    s.paused = false;
    s.order = ++order_;
    Launch(s, v.offset);
    return s.id;
}

void MixerAudioBackend::Stop(VoiceId id) {
    if (Slot* s = Find(id)) Release(*s);
}

void MixerAudioBackend::SetPaused(VoiceId id, bool paused) {
    Slot* s = Find(id);
    if (!s || s->paused == paused) return;
    s->paused = paused;
    if (paused)
        Mix_Pause(Channel(*s));
    else if (!pausedAll_)
        Mix_Resume(Channel(*s));
}

void MixerAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Slot* s = Find(id)) {
        s->volume = volume;
        Mix_Volume(Channel(*s), MixVolume(volume));
    }
}

void MixerAudioBackend::SetPitch(VoiceId id, float pitch) {
    Slot* s = Find(id);
    const float q = PitchKey(pitch) / 1000.0f;
    if (!s || q == s->pitch || !IsActive(id)) return;
    const double at = PositionOf(*s);
    s->converted = &Convert(s->clip, q);
    s->pitch = q;
    Launch(*s, at);
}

void MixerAudioBackend::SetLoop(VoiceId id, bool loop) {
    Slot* s = Find(id);
    if (!s || s->loop == loop || !IsActive(id)) return;
    const double at = PositionOf(*s);
    s->loop = loop;
    Launch(*s, at);
}

void MixerAudioBackend::Seek(VoiceId id, float seconds) {
    if (Slot* s = Find(id); s && IsActive(id)) Launch(*s, seconds);
}

bool MixerAudioBackend::IsActive(VoiceId id) const {
    const Slot* s = Find(id);
    return s && Mix_Playing(Channel(*s));
}

bool MixerAudioBackend::IsPaused(VoiceId id) const {
    const Slot* s = Find(id);
    return s && s->paused;
}

double MixerAudioBackend::PositionOf(const Slot& s) const {
    const double length = s.clip->length();
    const double t =
        s.offset + static_cast<double>(s.mixedFrames.load(std::memory_order_relaxed)) * s.pitch / rate_;
    if (s.loop) return length > 0 ? std::fmod(t, length) : 0.0;
    return std::min(t, length);
}

float MixerAudioBackend::Position(VoiceId id) const {
    const Slot* s = Find(id);
    return s && IsActive(id) ? static_cast<float>(PositionOf(*s)) : 0.0f;
}

int MixerAudioBackend::ActiveVoices() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.id != 0 && Mix_Playing(Channel(s));
    return n;
}

void MixerAudioBackend::PauseAll() {
    pausedAll_ = true;
    Mix_Pause(-1);
}

void MixerAudioBackend::ResumeAll() {
    pausedAll_ = false;
    for (Slot& s : slots_)
        if (s.id != 0 && !s.paused) Mix_Resume(Channel(s));
}

void MixerAudioBackend::Update(float /*dt*/) {
    for (Slot& s : slots_)
        if (s.id != 0 && !Mix_Playing(Channel(s))) Release(s);
    // Conversions of clips nobody holds any more; a playing voice holds its clip, so none is in use.
    for (size_t i = 0; i < cache_.size();) {
        if (cache_[i]->clip.expired()) {
            Mix_FreeChunk(cache_[i]->chunk);
            cache_[i] = std::move(cache_.back());
            cache_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine
