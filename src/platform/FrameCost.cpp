#include "platform/FrameCost.h"

#include <chrono>
#include <vector>

namespace engine {

namespace {

struct State {
    FrameCost::Figures figures{};
    std::array<FrameCost::Figures, FrameCost::kKinds> within{};
    std::vector<Work> open;
    std::chrono::steady_clock::time_point mark;
};

State& Here() {
    thread_local State s;
    return s;
}

// Gives the time since the last mark to the innermost open scope.
void Charge(State& s) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - s.mark).count();
    s.mark = now;
    if (s.open.empty()) return;
    const auto inner = static_cast<size_t>(s.open.back()), outer = static_cast<size_t>(s.open.front());
    s.figures[inner] += ms;
    s.within[inner][outer] += ms;
}

void Clear(State& s) {
    s.figures.fill(0);
    for (auto& w : s.within) w.fill(0);
}

}  // namespace

void FrameCost::Enable(bool on) {
    enabled_ = on;
    State& s = Here();
    s.open.clear();
    Clear(s);
}

void FrameCost::BeginFrame() {
    State& s = Here();
    Charge(s);  // the part before this frame belongs to the one before
    Clear(s);
}

const FrameCost::Figures& FrameCost::frame() {
    return Here().figures;
}

const FrameCost::Figures& FrameCost::within(Work w) {
    return Here().within[static_cast<size_t>(w) % kKinds];
}

const char* FrameCost::Name(Work w) {
    static constexpr const char* kNames[kKinds] = {"scene teardown", "scene build",   "starts", "map parse",
                                                   "map build",      "physics build", "spawns", "ui build",
                                                   "ui layout",      "saves",         "music",  "painting",
                                                   "loading",        "update",        "drawing"};
    const int i = static_cast<int>(w);
    return i >= 0 && i < kKinds ? kNames[i] : "?";
}

void FrameCost::Open(Work w) {
    State& s = Here();
    Charge(s);
    s.open.push_back(w);
}

void FrameCost::Close(Work w) {
    State& s = Here();
    if (s.open.empty()) return;  // turned on while the scope was open
    Charge(s);
    // Scopes close in reverse order; one that is not the innermost (an owner outliving its maker) is
    // taken out where it stands.
    for (size_t i = s.open.size(); i-- > 0;)
        if (s.open[i] == w) {
            s.open.erase(s.open.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

}  // namespace engine
