#pragma once
// The in-game ad network: loads take a while and may find no fill, a full-screen advert stays up for
// its time and reports what a real network would. It draws nothing itself; the advert panel of the UI
// reads View() each frame and forwards the player's taps to Tap() and Close().
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/services/IAdPlayer.h"

namespace engine {

struct LocalAdSettings {
    float loadSeconds = 1.0f;      // from Load to loaded / load failed
    float fillRate = 1.0f;         // chance that a load finds an ad, 0..1
    float displayFailRate = 0.0f;  // chance that a shown ad fails to display, 0..1
    uint64_t seed = 1;
    float interstitialSeconds = 5.0f;     // an interstitial closes itself after this
    float interstitialCloseAfter = 1.0f;  // its close button works from then on
    float rewardedSeconds = 15.0f;        // the video's length; the reward comes at its end
    float rewardedCloseAfter = 0.0f;      // closing earlier than the end forfeits the reward
    AdReward reward{"Reward", 1};
    double interstitialRevenue = 0.01;
    double rewardedRevenue = 0.02;
    double bannerRevenue = 0.001;
    int creativeCount = 4;  // how many different local adverts the panel can draw
    std::string network = "Local";
};

// A read-only picture of the player's state for the advert panel.
struct AdView {
    bool showing = false;  // a full-screen advert covers the screen
    AdFormat format = AdFormat::Interstitial;
    float secondsLeft = 0;   // until it closes itself (interstitial) or the video ends (rewarded)
    float progress = 0;      // 0..1 of that time
    bool skippable = false;  // Close() ends it now (a rewarded video then without the reward)
    float secondsToClose = 0;  // until it becomes skippable
    int creative = 0;        // which local advert to draw
    std::string placement;
    bool bannerVisible = false;
    int bannerCreative = 0;
};

class LocalAdPlayer final : public IAdPlayer {
public:
    explicit LocalAdPlayer(LocalAdSettings settings = {});

    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void SetCallbacks(AdFormat format, AdCallbacks callbacks) override;
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override;
    bool Show(AdFormat format, const std::string& placement = {}) override;
    void Hide(AdFormat format) override;
    bool IsShowing(AdFormat format) const override;
    void Update(float unscaledDt) override;

    // A tap on the advert: a click; an interstitial then closes.
    void Tap();
    // The close button; false while the advert cannot be skipped yet.
    bool Close();
    // A tap on the banner.
    void TapBanner();

    const AdView& View() const { return view_; }
    const LocalAdSettings& settings() const { return settings_; }

private:
    enum class SlotState { Idle, Loading, Ready, Showing };
    struct Slot {
        SlotState state = SlotState::Idle;
        float loadLeft = 0;
        int creative = 0;
    };
    enum class EventKind {
        Initialized,
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Hidden,
        RewardReceived,
        RevenuePaid
    };
    struct Event {
        EventKind kind;
        AdFormat format;
        AdInfo info;
        AdError error;
    };

    Slot& slot(AdFormat f) { return slots_[static_cast<int>(f)]; }
    const Slot& slot(AdFormat f) const { return slots_[static_cast<int>(f)]; }
    AdInfo Info(AdFormat f, const std::string& placement) const;
    void Queue(EventKind kind, AdFormat f, AdInfo info = {}, AdError error = {});
    bool Roll(float chance);
    // Ends the full-screen advert on screen, with or without its reward.
    void Finish(bool rewarded);
    void RefreshView();
    void Deliver(const Event& e);

    LocalAdSettings settings_;
    std::mt19937_64 rng_;
    bool initRequested_ = false;
    bool initialized_ = false;
    std::function<void()> onInitialized_;
    std::array<AdCallbacks, kAdFormatCount> callbacks_;
    std::array<Slot, kAdFormatCount> slots_;
    // The full-screen advert on screen, if any.
    bool fullScreen_ = false;
    AdFormat current_ = AdFormat::Interstitial;
    float elapsed_ = 0;
    std::string placement_;
    std::string bannerPlacement_;
    AdView view_;
    std::vector<Event> pending_;
    std::vector<Event> delivering_;
};

}  // namespace engine
