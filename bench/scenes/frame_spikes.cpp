// Frame hitches of a real game: the bot plays two waves headless from a fresh data folder (the real
// preference store and save files, in a temporary folder), and each frame's work is timed: update,
// physics, UI and the saves it triggers; nothing is drawn. Prints the 99th percentile and the slowest
// frame after the first menu is up (the start-up frames before it load and paint the game once), then
// the slowest frames with what their time went to (scene switches, map reads, physics building, spawns,
// UI, saves, music, painting, the frame's update and physics steps, drawing) and, for each kind of
// work, the most it took in one frame.
// Env: SEED (default 3), WAVES (default 2), SLOWEST (default 12) frames listed, WORK (a kind of work, e.g.
// "saves": the frames listed are those it took longest in), KEEP=1 keeps the data folder.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "bench_game.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/Debug.h"
#include "platform/FrameCost.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/persist/PersistenceModule.h"
#include "platform/render/RenderModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiSystem.h"

namespace {

using bench::Env;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// q in [0, 1]: 1 is the largest.
float Percentile(std::vector<float> v, double q) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

struct Frame {
    float wallMs = 0, cpuMs = 0;
    uint64_t index = 0;  // the game's frame number (a loading frame has the number of the frame before it)
    bool loading = false;
    std::string scene, from;  // the scene after the frame, and the one before when the frame switched
    engine::FrameCost::Figures work{};
    std::array<engine::FrameCost::Figures, engine::FrameCost::kKinds> within{};

    std::string Where() const {
        return (from.empty() ? scene : from + " -> " + scene) + (loading ? " (loading step)" : "");
    }
    // The kinds of work above 0.05 ms, largest first, each with the outer work it was done in ("painting
    // 80 [starts 60, scene build 20]"); "other" is what no scope claimed.
    std::string Breakdown() const {
        std::vector<std::pair<double, size_t>> parts;
        double claimed = 0;
        for (size_t k = 0; k < work.size(); ++k) {
            claimed += work[k];
            if (work[k] >= 0.05) parts.push_back({work[k], k});
        }
        std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string out;
        char buf[96];
        for (const auto& [ms, k] : parts) {
            std::snprintf(buf, sizeof buf, "%s %.2f", engine::FrameCost::Name(static_cast<engine::Work>(k)),
                          ms);
            out += buf;
            std::string under;
            for (size_t o = 0; o < within[k].size(); ++o) {
                if (o == k || within[k][o] < 0.05) continue;
                std::snprintf(buf, sizeof buf, "%s%s %.2f", under.empty() ? "" : ", ",
                              engine::FrameCost::Name(static_cast<engine::Work>(o)), within[k][o]);
                under += buf;
            }
            if (!under.empty()) out += " [in " + under + "]";
            out += ", ";
        }
        std::snprintf(buf, sizeof buf, "other %.2f", std::max(0.0, wallMs - claimed));
        return out + buf;
    }
};

struct Results {
    std::vector<float> wall, cpu;
    std::vector<Frame> slowest;  // the slowest few, largest first
    std::vector<Frame> worstOf = std::vector<Frame>(engine::FrameCost::kKinds);  // by kind of work
    double wallS = 0;
    int exitCode = 0;
};

// Plays the run to its end; false when the game could not be set up.
bool Play(bench::GameRun& game, size_t slowestKept, int rankBy, Results& r) {
    const engine::AppOptions& options = game.options;
    engine::App app(options);
    if (!game.SetUp(app)) return false;

    using clock = std::chrono::steady_clock;
    r.wall.reserve(200000);
    r.cpu.reserve(200000);
    bool menuSeen = false;
    engine::FrameCost::Enable(true);
    const auto t0 = clock::now();
    while (!app.quitRequested()) {
        const engine::Scene* before = engine::SceneManager::Get().GetActiveScene();
        const bool loadingFrame = engine::SceneManager::Get().loading();
        const std::string sceneBefore = before ? before->name() : "(no scene)";
        engine::FrameCost::BeginFrame();
        const auto a = clock::now();
        const double c0 = ThreadCpuMs();
        app.Frame(options.fixedDt);
        const float spent = std::chrono::duration<float, std::milli>(clock::now() - a).count();
        const float spentCpu = static_cast<float>(ThreadCpuMs() - c0);
        const engine::Scene* active = engine::SceneManager::Get().GetActiveScene();
        if (!menuSeen) menuSeen = active && active->name().rfind("MainMenu", 0) == 0;
        if (!menuSeen) continue;
        r.wall.push_back(spent);
        r.cpu.push_back(spentCpu);
        const engine::FrameCost::Figures& work = engine::FrameCost::frame();
        auto record = [&] {
            const std::string now = active ? active->name() : "(no scene)";  // mid-switch
            Frame f{spent,        spentCpu, app.framesRun(),
                    loadingFrame, now,      now == sceneBefore ? "" : sceneBefore,
                    work,         {}};
            for (size_t k = 0; k < f.within.size(); ++k)
                f.within[k] = engine::FrameCost::within(static_cast<engine::Work>(k));
            return f;
        };
        // Ranked by the whole frame, or by one kind of work (WORK=saves).
        auto rank = [rankBy](const Frame& f) {
            return rankBy < 0 ? f.wallMs : f.work[static_cast<size_t>(rankBy)];
        };
        const double mine = rankBy < 0 ? spent : work[static_cast<size_t>(rankBy)];
        if (r.slowest.size() < slowestKept || mine > rank(r.slowest.back())) {
            if (r.slowest.size() == slowestKept) r.slowest.pop_back();
            r.slowest.push_back(record());
            std::sort(r.slowest.begin(), r.slowest.end(),
                      [&rank](const Frame& x, const Frame& y) { return rank(x) > rank(y); });
        }
        for (size_t k = 0; k < r.worstOf.size(); ++k)
            if (work[k] > r.worstOf[k].work[k]) r.worstOf[k] = record();
    }
    engine::FrameCost::Enable(false);
    r.wallS = std::chrono::duration<double>(clock::now() - t0).count();
    r.exitCode = FinishGame(app, game.flags, 0);
    return true;
}

}  // namespace

int main() {
    bench::GameRun game("frame_spikes");
    if (int code = game.Prepare({"--headless", "--autoplay", "--autoplay-waves", Env("WAVES", "2"), "--seed",
                                 Env("SEED", "3"), "--log-level", "warning"}))
        return code;
    const size_t slowestKept = static_cast<size_t>(std::max(1, std::atoi(Env("SLOWEST", "12").c_str())));
    int rankBy = -1;
    if (const std::string kind = Env("WORK", ""); !kind.empty()) {
        for (int k = 0; k < engine::FrameCost::kKinds; ++k)
            if (kind == engine::FrameCost::Name(static_cast<engine::Work>(k))) rankBy = k;
        if (rankBy < 0) {
            std::fprintf(stderr, "frame_spikes: WORK=%s is no kind of work the frames are counted by\n",
                         kind.c_str());
            return 2;
        }
    }
    Results r;
    // The app, and the store with it, is closed before the data folder goes.
    if (!Play(game, slowestKept, rankBy, r)) return 1;
    if (r.wall.empty()) {
        std::fprintf(stderr, "frame_spikes: the menu never came up\n");
        return 1;
    }
    std::printf("frames=%zu p99_update_ms=%.3f max_update_ms=%.3f\n", r.wall.size(), Percentile(r.wall, 0.99),
                Percentile(r.wall, 1.0));
    // The same from the thread's processor time: what a busy machine's scheduler adds is left out (and so
    // is time spent waiting for the disk).
    std::printf("# cpu: p99_update_ms=%.3f max_update_ms=%.3f wall_s=%.1f exit=%d\n", Percentile(r.cpu, 0.99),
                Percentile(r.cpu, 1.0), r.wallS, r.exitCode);
    const auto over = std::count_if(r.wall.begin(), r.wall.end(), [](float m) { return m >= 8.0f; });
    std::printf("# frames_over_8ms=%td\n", over);
    for (const Frame& f : r.slowest)
        std::printf("# slow frame %llu in %s: %.2f ms (cpu %.2f ms): %s\n",
                    static_cast<unsigned long long>(f.index), f.Where().c_str(), f.wallMs, f.cpuMs,
                    f.Breakdown().c_str());
    for (size_t k = 0; k < r.worstOf.size(); ++k) {
        const Frame& f = r.worstOf[k];
        if (f.index == 0) continue;
        std::printf("# most %s in a frame: %.2f ms (frame %llu in %s, %.2f ms in all)\n",
                    engine::FrameCost::Name(static_cast<engine::Work>(k)), f.work[k],
                    static_cast<unsigned long long>(f.index), f.Where().c_str(), f.wallMs);
    }
    game.Finish();
    return r.exitCode;
}
