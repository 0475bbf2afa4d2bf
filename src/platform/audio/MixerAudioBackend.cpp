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

// Stream rings: ~0.74 s of device frames; the part within kStreamGuard frames of the play position is
// never written (the mixer may be reading it), and a launch writes kStreamPrefill frames at once.
constexpr size_t kStreamFrames = 32768;
constexpr size_t kStreamGuard = 2 * kChunkFrames;
constexpr size_t kStreamPrefill = 4096;
// At most this many frames rendered per stream and frame (~0.2 ms): a full ring takes a few frames.
constexpr size_t kStreamFillPerUpdate = 8192;
// Time a waiting stream's level pass may take per frame.
constexpr double kPendingMsPerUpdate = 0.5;

// Device frame `src` (in clip frames, fractional) of a clip, linearly between its two neighbours, into
// `out` in the device's channel count. `frame(i)` gives clip frame i. Conversions of whole clips and of
// streams both come through here, so they agree sample for sample.
template <typename FrameAt>
void ResampleFrame(FrameAt frame, size_t inFrames, int inCh, double src, int outCh, float* out) {
    const size_t i0 = std::min(static_cast<size_t>(src), inFrames - 1);
    const size_t i1 = std::min(i0 + 1, inFrames - 1);
    const float fr = static_cast<float>(src - static_cast<double>(i0));
    const float* a = frame(i0);
    const float* b = frame(i1);
    float lr[2] = {0.0f, 0.0f};
    for (int c = 0; c < inCh; ++c) lr[c] = a[c] + (b[c] - a[c]) * fr;
    if (inCh == 1) lr[1] = lr[0];
    if (outCh == 1) {
        out[0] = 0.5f * (lr[0] + lr[1]);
    } else {
        out[0] = lr[0];
        out[1] = lr[1];
    }
}

// Float frames to the device's sample format into `bytes`. 16-bit, the format asked for, is converted
// here, rounding to nearest: SDL's converter takes a vector path through the middle of a buffer and a
// scalar one at its ends, which need not round alike, and then a stream converted a stretch at a time
// could differ from the clip converted whole wherever a stretch begins.
void ToDeviceFormat(const std::vector<float>& f, uint16_t format, int channels, int rate,
                    std::vector<uint8_t>& bytes) {
    const size_t floatBytes = f.size() * sizeof(float);
    if (format == AUDIO_S16SYS) {
        bytes.resize(f.size() * sizeof(int16_t));
        auto* out = reinterpret_cast<int16_t*>(bytes.data());
        for (size_t i = 0; i < f.size(); ++i)
            out[i] = static_cast<int16_t>(std::lrint(std::clamp(f[i], -1.0f, 1.0f) * 32767.0f));
        return;
    }
    if (format == AUDIO_F32SYS) {
        bytes.resize(floatBytes);
        std::memcpy(bytes.data(), f.data(), floatBytes);
        return;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(channels), rate, format,
                          static_cast<Uint8>(channels), rate) < 0)
        throw std::runtime_error(std::string("Audio: cannot convert to the device format: ") +
                                 SDL_GetError());
    cvt.len = static_cast<int>(floatBytes);
    bytes.resize(floatBytes * std::max(1, cvt.len_mult));
    std::memcpy(bytes.data(), f.data(), floatBytes);
    cvt.buf = bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        throw std::runtime_error(std::string("Audio: conversion failed: ") + SDL_GetError());
    bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : floatBytes);
}
}  // namespace

struct MixerAudioBackend::Stream {
    std::unique_ptr<AudioStream> in;
    std::vector<uint8_t> ring;  // kStreamFrames device frames, looped by the channel
    Mix_Chunk* chunk = nullptr;
    double step = 1;              // clip frames per device frame
    size_t outFrames = 0;         // device frames of the whole clip at this pitch
    size_t next = 0;              // the next device frame of the clip to write
    size_t endsAfter = SIZE_MAX;  // not looping: ring frames until the clip ends
    // Clip frames [windowStart, windowStart + window.size() / channels) read so far and still needed.
    std::vector<float> window;
    size_t windowStart = 0;
    std::vector<float> f;
    std::vector<uint8_t> bytes;
};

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

void MixerAudioBackend::CountFrames(int channel, void* stream, int len, void* udata) {
    auto* self = static_cast<MixerAudioBackend*>(udata);
    if (channel < 0 || channel >= static_cast<int>(self->slots_.size())) return;
    Slot& s = self->slots_[channel];
    const auto frames = static_cast<uint64_t>(len / self->frameBytes_);
    const uint64_t at = s.mixedFrames.load(std::memory_order_relaxed);
    if (s.streaming.load(std::memory_order_acquire)) {
        // Frames of a stream ring the game has not written yet (it stalled) are old sound: play silence.
        const uint64_t written = s.written.load(std::memory_order_acquire);
        if (written < at + frames) {
            const uint64_t keep = written > at ? written - at : 0;
            std::memset(static_cast<uint8_t*>(stream) + keep * self->frameBytes_, 0,
                        static_cast<size_t>((frames - keep) * self->frameBytes_));
        }
    }
    s.mixedFrames.store(at + frames, std::memory_order_release);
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
    for (size_t o = 0; o < outFrames; ++o)
        ResampleFrame([&](size_t i) { return in + i * inCh; }, inFrames, inCh, o * step, channels_,
                      f.data() + o * channels_);

    auto c = std::make_unique<Converted>();
    c->clipId = clip->id();
    c->pitchKey = key;
    c->clip = clip;
    ToDeviceFormat(f, format_, channels_, rate_, c->bytes);
    c->bytes.resize(c->bytes.size() / frameBytes_ * frameBytes_);
    c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), static_cast<Uint32>(c->bytes.size()));
    if (!c->chunk)
        throw std::runtime_error(std::string("Audio: cannot make a mixer chunk: ") + Mix_GetError());
    cache_.push_back(std::move(c));
    return *cache_.back();
}

void MixerAudioBackend::Prepare(const AudioClipPtr& clip, float pitch) {
    if (!clip || clip->frames() == 0) return;
    if (clip->streamed())
        clip->source()->Prepare(1e9);  // a loading step: the level pass at once; nothing is converted
    else
        Convert(clip, pitch);
}

void MixerAudioBackend::Halt(Slot& s) {
    const int ch = Channel(s);
    Mix_HaltChannel(ch);
    Mix_UnregisterAllEffects(ch);
    s.streaming = false;
    if (s.stream && s.stream->chunk) {
        Mix_FreeChunk(s.stream->chunk);  // made over the ring, which stays for a relaunch
        s.stream->chunk = nullptr;
    }
    if (s.own) {
        Mix_FreeChunk(s.own);
        s.own = nullptr;
    }
    std::vector<uint8_t>().swap(s.ownBytes);
}

void MixerAudioBackend::Release(Slot& s) {
    if (s.id == 0 && !s.own && !s.stream) return;
    Halt(s);
    s.id = 0;
    s.clip.reset();
    s.converted = nullptr;
    s.stream.reset();
    s.pending = false;
}

void MixerAudioBackend::Launch(Slot& s, double offset) {
    if (s.clip->streamed()) {
        if (!s.clip->source()->ready()) {
            Halt(s);
            s.pending = true;  // Update starts it once the level pass is done
            s.pendingOffset = offset;
            return;
        }
        LaunchStream(s, offset);
        return;
    }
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
    PlayOnChannel(s, ch, chunk, s.loop ? -1 : 0);
}

void MixerAudioBackend::PlayOnChannel(Slot& s, int ch, Mix_Chunk* chunk, int loops) {
    const bool startPaused = s.paused || pausedAll_;
    Mix_RegisterEffect(ch, &MixerAudioBackend::CountFrames, nullptr, this);
    Mix_Volume(ch, startPaused ? 0 : MixVolume(s.volume));
    if (!chunk || Mix_PlayChannel(ch, chunk, loops) < 0) {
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

void MixerAudioBackend::LaunchStream(Slot& s, double offset) {
    Halt(s);
    s.pending = false;
    const int ch = Channel(s);
    if (!s.stream) {
        s.stream = std::make_unique<Stream>();
        s.stream->ring.assign(kStreamFrames * frameBytes_, 0);
    }
    Stream& st = *s.stream;
    const double length = s.clip->length();
    offset = std::max(0.0, offset);
    offset = s.loop ? (length > 0 ? std::fmod(offset, length) : 0.0) : std::min(offset, length);
    st.step = (PitchKey(s.pitch) / 1000.0) * AudioClip::kSampleRate / rate_;
    const size_t inFrames = s.clip->frames();
    st.outFrames = std::max<size_t>(1, static_cast<size_t>(std::ceil(inFrames / st.step)));
    const size_t start = static_cast<size_t>(offset * rate_ / s.pitch);
    if (start >= st.outFrames) {
        Release(s);
        return;
    }
    st.next = start;
    st.endsAfter = s.loop ? SIZE_MAX : st.outFrames - start;
    st.window.clear();
    st.windowStart = std::min(static_cast<size_t>(start * st.step), inFrames - 1);
    if (!st.in) st.in = s.clip->source()->Open();
    if (st.in->position() != st.windowStart) st.in->Seek(st.windowStart);
    std::fill(st.ring.begin(), st.ring.end(), uint8_t{0});
    s.offset = static_cast<double>(start) * s.pitch / rate_;
    s.mixedFrames.store(0);
    s.written.store(0);
    FillStream(s, kStreamPrefill);
    st.chunk = Mix_QuickLoad_RAW(st.ring.data(), static_cast<Uint32>(st.ring.size()));
    s.streaming = true;
    PlayOnChannel(s, ch, st.chunk, -1);
}

void MixerAudioBackend::FillStream(Slot& s, size_t most) {
    Stream& st = *s.stream;
    uint64_t played = s.mixedFrames.load(std::memory_order_acquire);
    uint64_t written = s.written.load(std::memory_order_relaxed);
    if (played > written) {
        // A stall longer than the ring: what was due is gone (the effect played silence for it); carry on
        // from where the channel is, so the music keeps its place.
        const uint64_t lost = played - written;
        const size_t skip = static_cast<size_t>(lost % st.outFrames);
        st.next = s.loop ? (st.next + skip) % st.outFrames
                         : std::min(st.outFrames, st.next + static_cast<size_t>(lost));
        const size_t inFrames = s.clip->frames();
        st.window.clear();
        st.windowStart = std::min(static_cast<size_t>(st.next * st.step), inFrames - 1);
        st.in->Seek(st.windowStart);
        written = played;
    }
    const uint64_t room = played + kStreamFrames - kStreamGuard - written;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(room, most));
    if (n == 0) {
        s.written.store(written, std::memory_order_release);
        return;
    }
    const int inCh = s.clip->channels();
    const size_t inFrames = s.clip->frames();
    st.f.assign(n * channels_, 0.0f);
    for (size_t k = 0; k < n; ++k) {
        if (st.next >= st.outFrames) {
            if (!s.loop) break;  // past the end: silence until the voice is ended
            st.next = 0;
            st.window.clear();
            st.windowStart = 0;
            if (st.in->position() != 0) st.in->Seek(0);
        }
        const double src = st.next * st.step;
        const size_t need = std::min(std::min(static_cast<size_t>(src), inFrames - 1) + 1, inFrames - 1);
        // Read on until the window holds the later neighbour; let go of frames behind the earlier one.
        while (st.windowStart + st.window.size() / inCh <= need) {
            const size_t have = st.windowStart + st.window.size() / inCh;
            const size_t i0 = std::min(static_cast<size_t>(src), inFrames - 1);
            const size_t drop = i0 > st.windowStart ? i0 - st.windowStart : 0;
            if (drop > 0 && drop * inCh <= st.window.size()) {
                st.window.erase(st.window.begin(), st.window.begin() + static_cast<long>(drop * inCh));
                st.windowStart += drop;
            }
            const size_t block = std::min<size_t>(1024, inFrames - have);
            const size_t at = st.window.size();
            st.window.resize(at + block * inCh);
            st.in->Read(st.window.data() + at, block);
        }
        const size_t base = st.windowStart;
        const float* w = st.window.data();
        ResampleFrame([&](size_t i) { return w + (i - base) * inCh; }, inFrames, inCh, src, channels_,
                      st.f.data() + k * channels_);
        ++st.next;
    }
    ToDeviceFormat(st.f, format_, channels_, rate_, st.bytes);
    const size_t ringBytes = st.ring.size();
    size_t at = static_cast<size_t>(written % kStreamFrames) * frameBytes_;
    const size_t total = std::min(st.bytes.size(), n * frameBytes_);
    const size_t first = std::min(total, ringBytes - at);
    std::memcpy(st.ring.data() + at, st.bytes.data(), first);
    if (total > first) std::memcpy(st.ring.data(), st.bytes.data() + first, total - first);
    s.written.store(written + n, std::memory_order_release);
}

bool MixerAudioBackend::Live(const Slot& s) const {
    if (s.id == 0) return false;
    if (s.pending) return true;
    if (!Mix_Playing(Channel(s))) return false;
    return !s.stream || s.stream->endsAfter == SIZE_MAX ||
           s.mixedFrames.load(std::memory_order_relaxed) < s.stream->endsAfter;
}

VoiceId MixerAudioBackend::Start(const VoiceStart& v) {
    if (!v.clip || v.clip->frames() == 0) return 0;
    for (Slot& s : slots_)
        if (s.id != 0 && !Live(s)) Release(s);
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
    s.converted = v.clip->streamed() ? nullptr : &Convert(v.clip, pitch);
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
    const double at = s->pending ? s->pendingOffset : PositionOf(*s);
    if (!s->clip->streamed()) s->converted = &Convert(s->clip, q);
    s->pitch = q;
    Launch(*s, at);
}

void MixerAudioBackend::SetLoop(VoiceId id, bool loop) {
    Slot* s = Find(id);
    if (!s || s->loop == loop || !IsActive(id)) return;
    const double at = s->pending ? s->pendingOffset : PositionOf(*s);
    s->loop = loop;
    Launch(*s, at);
}

void MixerAudioBackend::Seek(VoiceId id, float seconds) {
    if (Slot* s = Find(id); s && IsActive(id)) Launch(*s, seconds);
}

bool MixerAudioBackend::IsActive(VoiceId id) const {
    const Slot* s = Find(id);
    return s && Live(*s);
}

bool MixerAudioBackend::IsPaused(VoiceId id) const {
    const Slot* s = Find(id);
    return s && s->paused;
}

double MixerAudioBackend::PositionOf(const Slot& s) const {
    if (s.pending) return s.pendingOffset;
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
    for (const Slot& s : slots_) n += Live(s);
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
    for (Slot& s : slots_) {
        if (s.id != 0 && !Live(s)) {
            Release(s);
        } else if (s.pending) {
            if (s.clip->source()->Prepare(kPendingMsPerUpdate)) LaunchStream(s, s.pendingOffset);
        } else if (s.streaming) {
            FillStream(s, kStreamFillPerUpdate);
        }
    }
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
