/*
 * Stands in for the ad network in tests: a call such as Load or Show only records the request or
 * flips a flag, and the outcome comes when the test calls a report such as Loaded or Hidden, which
 * runs the callback registered for that format. SetUp gives the doubles to the services module and
 * keeps raw pointers to them, so a test can steer and read them while the module owns them.
 * SpawnReady then has to run before the bridges and the manager can be used, and it leaves every
 * format ready to show.
 */
#pragma once
// A headless app whose services are test doubles: an ad service the test drives by hand (it reports
// what the test says, when the test says, as a real network would from outside the frame loop), a
// recording analytics sink, a recording store link and scripted reachability.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/services/IStoreLink.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/ScriptedReachability.h"
#include "platform/services/ServicesModule.h"
#include "services/AdlinkBridge.h"
#include "services/AdsAdlinkManager.h"
#include "services/AdsSettings.h"
#include "services/TrelmoBridge.h"
#include "support/TestApp.h"

namespace ads_test {

using engine::AdFormat;

class ScriptedAdPlayer final : public engine::IAdPlayer {
public:
    struct LoadCall {
        AdFormat format;
        float at;  // unscaled time
    };

    void Initialize(std::function<void()> onInitialized) override { onInit = std::move(onInitialized); }
    bool IsInitialized() const override { return initialized; }
    void SetCallbacks(AdFormat f, engine::AdCallbacks c) override { cb[I(f)] = std::move(c); }
    // Keeps the request and its time; the format becomes ready when the test calls Loaded. The
    // time is unscaled, so gaps between loads can be measured while game time stands still.
    void Load(AdFormat f) override { loads.push_back({f, engine::Time::unscaledTime}); }
    bool IsReady(AdFormat f) const override { return ready[I(f)]; }
    bool Show(AdFormat f, const std::string& = {}) override {
        if (!ready[I(f)]) return false;
        // A full-screen ad is used up by one show, so a second Show returns false until Loaded is
        // reported again. The banner stays ready and can be hidden and shown repeatedly.
        if (f != AdFormat::Banner) ready[I(f)] = false;
        showing[I(f)] = true;
        ++shows[I(f)];
        return true;
    }
    void Hide(AdFormat f) override { showing[I(f)] = false; }
    bool IsShowing(AdFormat f) const override { return showing[I(f)]; }
    void Update(float) override {}

    // The service's reports.
    void Initialized() {
        initialized = true;
        if (onInit) onInit();
    }
    void Loaded(AdFormat f) {
        // Set before the callback runs, so code that asks IsReady from inside it gets true.
        ready[I(f)] = true;
        if (cb[I(f)].loaded) cb[I(f)].loaded(Info(f));
    }
    void LoadFailed(AdFormat f) {
        if (cb[I(f)].loadFailed)
            cb[I(f)].loadFailed(f, engine::AdError{engine::AdErrorCode::NoFill, "no fill"});
    }
    void Hidden(AdFormat f) {
        showing[I(f)] = false;
        if (cb[I(f)].hidden) cb[I(f)].hidden(Info(f));
    }
    // Grants the reward without ending the show: showing stays true until Hidden is called, so a
    // test chooses the order of the two reports.
    void RewardReceived() {
        if (cb[I(AdFormat::Rewarded)].rewardReceived)
            cb[I(AdFormat::Rewarded)].rewardReceived(Info(AdFormat::Rewarded), engine::AdReward{"Reward", 1});
    }
    // The earlier Show stays counted in shows and a full-screen ad stays used up, so trying again
    // needs a new Loaded.
    void DisplayFailed(AdFormat f) {
        showing[I(f)] = false;
        if (cb[I(f)].displayFailed)
            cb[I(f)].displayFailed(Info(f), engine::AdError{engine::AdErrorCode::DisplayFailed, "failed"});
    }

    int LoadsOf(AdFormat f) const {
        int n = 0;
        for (auto& l : loads) n += l.format == f;
        return n;
    }

    std::function<void()> onInit;
    bool initialized = false;
    std::array<engine::AdCallbacks, engine::kAdFormatCount> cb;
    std::array<bool, engine::kAdFormatCount> ready{};
    std::array<bool, engine::kAdFormatCount> showing{};
    std::array<int, engine::kAdFormatCount> shows{};
    std::vector<LoadCall> loads;

private:
    // The enum value is the array index; interstitials are slot 0, which tests also write out as
    // shows[0].
    static int I(AdFormat f) { return static_cast<int>(f); }
    static engine::AdInfo Info(AdFormat f) {
        engine::AdInfo i;
        i.format = f;
        return i;
    }
};

class RecordingStoreLink final : public engine::IStoreLink {
public:
    bool Open(std::string_view url) override {
        // Copies the text, since the view need not outlive the call.
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

inline AdsSettings ValidSettings() {
    AdsSettings s;
    s.adServiceKey = std::string(AdsSettings::kServiceKeyLength, 'k');
    s.adUnitIdInter = "0123456789abcdef";
    s.adUnitIdReward = "fedcba9876543210";
    s.bannerAdUnitID = "00112233445566ff";
    s.storeUrl = "https://store.test/app/shardfall";
    return s;
}

class AdsFixture : public testing_support::AppFixture {
protected:
    void SetUp() override {
        // Long waits of game time in few frames (the clock clamps a frame to 0.1 s).
        frameDt = 0.1f;
        AppFixture::SetUp();
        auto m = engine::ServicesModule::MakeLocal(dataDir());
        auto p = std::make_unique<ScriptedAdPlayer>();
        // Taken before the move, which leaves p empty. The same order is kept for each double and
        // for the module itself.
        player = p.get();
        m->SetAds(std::move(p));
        auto a = std::make_unique<testing_support::RecordingAnalytics>();
        analytics = a.get();
        m->SetAnalytics(std::move(a));
        auto l = std::make_unique<RecordingStoreLink>();
        store = l.get();
        m->SetStoreLink(std::move(l));
        auto r = std::make_unique<testing_support::ScriptedReachability>();
        reachability = r.get();
        m->SetReachability(std::move(r));
        services = m.get();
        app().AddModule(std::move(m));
    }

    // Both bridges up, the service initialised, and every format loaded.
    void SpawnReady() {
        adlink = AdlinkBridge::Spawn(scene(), ValidSettings());
        trelmo = TrelmoBridge::Spawn(scene(), ValidSettings());
        StepFrames(1);
        manager = adlink->adsAdlink.get();
        ASSERT_NE(manager, nullptr);
        player->Initialized();
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) player->Loaded(f);
    }

    // Steps frames until the scaled game clock reaches t.
    void RunUntilGameTime(float t) {
        while (engine::Time::time + 1e-4f < t) StepFrames(1);
    }

    // None of these own anything. The bridges and the manager stay null until SpawnReady has run,
    // so a test can check adlink to learn whether it has.
    ScriptedAdPlayer* player = nullptr;
    testing_support::RecordingAnalytics* analytics = nullptr;
    RecordingStoreLink* store = nullptr;
    testing_support::ScriptedReachability* reachability = nullptr;
    engine::ServicesModule* services = nullptr;
    AdlinkBridge* adlink = nullptr;
    TrelmoBridge* trelmo = nullptr;
    AdsAdlinkManager* manager = nullptr;
};

}  // namespace ads_test
