/*
 * Simulates an ad network with one slot per format, which moves from Idle through Loading and
 * Ready to Showing. Load, Show, Hide and the tap methods change the state at once but only queue
 * their events; Update advances the timers, settles finished loads and adverts, then delivers the
 * queue. Initialize needs one Update to take effect, and a Load before that fails. The two
 * full-screen formats share one set of playback fields, so only one of them can be on screen,
 * while the banner runs beside them. RefreshView derives view_ from this state after changes.
 */
#include "platform/services/LocalAdPlayer.h"

#include <algorithm>
#include <exception>

#include "platform/Debug.h"

namespace engine {

namespace {
// Frame times summed in floats fall a hair short of a round number of seconds.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

// settings_ is declared before rng_, so the seed is already in place when rng_ reads it. At least
// one creative is needed because Update draws an index from 0 to creativeCount - 1.
LocalAdPlayer::LocalAdPlayer(LocalAdSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0f, 1.0f);
    settings_.displayFailRate = std::clamp(settings_.displayFailRate, 0.0f, 1.0f);
    settings_.creativeCount = std::max(1, settings_.creativeCount);
    settings_.loadSeconds = std::max(0.0f, settings_.loadSeconds);
}

void LocalAdPlayer::Initialize(std::function<void()> onInitialized) {
    onInitialized_ = std::move(onInitialized);
    // A repeated call needs no new start-up: it replaces the callback and queues the answer for an
    // Update. The format passed here is only a filler, since Initialized uses no per-format
    // callback.
    if (initialized_) {
        Queue(EventKind::Initialized, AdFormat::Interstitial);
        return;
    }
    initRequested_ = true;
}

void LocalAdPlayer::SetCallbacks(AdFormat format, AdCallbacks callbacks) {
    callbacks_[static_cast<int>(format)] = std::move(callbacks);
}

AdInfo LocalAdPlayer::Info(AdFormat f, const std::string& placement) const {
    AdInfo info;
    info.format = f;
    info.network = settings_.network;
    info.placement = placement;
    switch (f) {
        case AdFormat::Interstitial:
            info.revenue = settings_.interstitialRevenue;
            break;
        case AdFormat::Rewarded:
            info.revenue = settings_.rewardedRevenue;
            break;
        case AdFormat::Banner:
            info.revenue = settings_.bannerRevenue;
            break;
    }
    return info;
}

void LocalAdPlayer::Queue(EventKind kind, AdFormat f, AdInfo info, AdError error) {
    pending_.push_back(Event{kind, f, std::move(info), std::move(error)});
}

// Chances of 0 and 1 are settled without drawing, so they leave the random sequence untouched.
// Otherwise a chance of 0.3 succeeds when the draw is below 0.3.
bool LocalAdPlayer::Roll(float chance) {
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < chance;
}

void LocalAdPlayer::Load(AdFormat format) {
    Slot& s = slot(format);
    if (s.state != SlotState::Idle) return;
    // The slot stays Idle here, so the caller can load again once initialised.
    if (!initialized_) {
        Queue(EventKind::LoadFailed, format, Info(format, {}),
              AdError{AdErrorCode::NotInitialized, "the ad network is not initialised"});
        return;
    }
    s.state = SlotState::Loading;
    // Even a load time of 0 finishes in an Update, never inside Load.
    s.loadLeft = settings_.loadSeconds;
}

bool LocalAdPlayer::IsReady(AdFormat format) const {
    return slot(format).state == SlotState::Ready;
}

bool LocalAdPlayer::IsShowing(AdFormat format) const {
    return slot(format).state == SlotState::Showing;
}

bool LocalAdPlayer::Show(AdFormat format, const std::string& placement) {
    Slot& s = slot(format);
    if (s.state != SlotState::Ready) return false;
    if (format == AdFormat::Banner) {
        s.state = SlotState::Showing;
        bannerPlacement_ = placement;
        Queue(EventKind::Displayed, format, Info(format, placement));
        Queue(EventKind::RevenuePaid, format, Info(format, placement));
        RefreshView();
        return true;
    }
    if (fullScreen_) return false;
    // The roll comes after the readiness checks, so a refused Show uses up neither the loaded ad
    // nor a random number. A failed display does use up the ad, and a new Load is needed.
    if (Roll(settings_.displayFailRate)) {
        // As with a real network, Show was accepted and the failure arrives as a callback.
        s.state = SlotState::Idle;
        Queue(EventKind::DisplayFailed, format, Info(format, placement),
              AdError{AdErrorCode::DisplayFailed, "the ad could not be displayed"});
        return true;
    }
    s.state = SlotState::Showing;
    fullScreen_ = true;
    current_ = format;
    elapsed_ = 0;
    // Kept because the later click, reward and hidden events report the same placement.
    placement_ = placement;
    Queue(EventKind::Displayed, format, Info(format, placement));
    Queue(EventKind::RevenuePaid, format, Info(format, placement));
    RefreshView();
    return true;
}

void LocalAdPlayer::Hide(AdFormat format) {
    if (format != AdFormat::Banner) return;
    Slot& s = slot(format);
    if (s.state != SlotState::Showing) return;
    // A hidden banner stays loaded and can be shown again at once.
    s.state = SlotState::Ready;
    Queue(EventKind::Hidden, format, Info(format, bannerPlacement_));
    RefreshView();
}

// The reward is queued ahead of Hidden, so the game hears of it before the advert is reported
// closed. The slot returns to Idle, unlike a hidden banner, so the next Show needs a fresh Load.
void LocalAdPlayer::Finish(bool rewarded) {
    if (!fullScreen_) return;
    AdInfo info = Info(current_, placement_);
    if (rewarded) Queue(EventKind::RewardReceived, current_, info);
    Queue(EventKind::Hidden, current_, std::move(info));
    slot(current_).state = SlotState::Idle;
    fullScreen_ = false;
    RefreshView();
}

void LocalAdPlayer::Tap() {
    if (!fullScreen_) return;
    Queue(EventKind::Clicked, current_, Info(current_, placement_));
    // A tapped rewarded video plays on, so its reward can still be earned.
    if (current_ == AdFormat::Interstitial) Finish(false);
}

bool LocalAdPlayer::Close() {
    // Uses the view as last refreshed, so the button works exactly when the panel was told it
    // does. With rewardedCloseAfter at 0, that is from Show onwards.
    if (!fullScreen_ || !view_.skippable) return false;
    Finish(false);
    return true;
}

void LocalAdPlayer::TapBanner() {
    if (slot(AdFormat::Banner).state == SlotState::Showing)
        Queue(EventKind::Clicked, AdFormat::Banner, Info(AdFormat::Banner, bannerPlacement_));
}

void LocalAdPlayer::RefreshView() {
    view_.showing = fullScreen_;
    view_.bannerVisible = slot(AdFormat::Banner).state == SlotState::Showing;
    view_.bannerCreative = slot(AdFormat::Banner).creative;
    // Only the timing fields are reset; format, creative and placement keep the last advert's
    // values, so check showing before reading them.
    if (!fullScreen_) {
        view_.secondsLeft = 0;
        view_.progress = 0;
        view_.skippable = false;
        view_.secondsToClose = 0;
        return;
    }
    const bool rewardedAd = current_ == AdFormat::Rewarded;
    const float length = rewardedAd ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    const float closeAfter = rewardedAd ? settings_.rewardedCloseAfter : settings_.interstitialCloseAfter;
    view_.format = current_;
    view_.creative = slot(current_).creative;
    view_.placement = placement_;
    view_.secondsLeft = std::max(0.0f, length - elapsed_);
    // A length of 0 counts as complete, which also avoids dividing by zero.
    view_.progress = length > 0 ? std::clamp(elapsed_ / length, 0.0f, 1.0f) : 1.0f;
    // With closeAfter at 1, an elapsed time of 0.99995 already counts, and secondsToClose is then
    // set to exactly 0 to agree.
    view_.skippable = elapsed_ + kTimeSlack >= closeAfter;
    view_.secondsToClose = view_.skippable ? 0.0f : std::max(0.0f, closeAfter - elapsed_);
}

void LocalAdPlayer::Update(float unscaledDt) {
    // A negative frame time counts as 0, so timers never run backwards.
    const float dt = std::max(0.0f, unscaledDt);
    if (initRequested_) {
        initRequested_ = false;
        initialized_ = true;
        Queue(EventKind::Initialized, AdFormat::Interstitial);
    }
    for (int i = 0; i < kAdFormatCount; ++i) {
        Slot& s = slots_[i];
        if (s.state != SlotState::Loading) continue;
        s.loadLeft -= dt;
        // With loadSeconds at 1 and frames of 0.25, loadLeft goes 0.75, 0.5, 0.25, 0, and the
        // fourth Update settles the load.
        if (s.loadLeft > kTimeSlack) continue;
        const auto f = static_cast<AdFormat>(i);
        if (Roll(settings_.fillRate)) {
            s.state = SlotState::Ready;
            s.creative = std::uniform_int_distribution<int>(0, settings_.creativeCount - 1)(rng_);
            Queue(EventKind::Loaded, f, Info(f, {}));
        } else {
            s.state = SlotState::Idle;
            Queue(EventKind::LoadFailed, f, Info(f, {}), AdError{AdErrorCode::NoFill, "no fill"});
        }
    }
    if (fullScreen_) {
        elapsed_ += dt;
        const bool rewardedAd = current_ == AdFormat::Rewarded;
        const float length = rewardedAd ? settings_.rewardedSeconds : settings_.interstitialSeconds;
        // Running to the end earns the reward for a rewarded video only. Finish queues its events
        // before the swap below, so they go out in this same Update.
        if (elapsed_ + kTimeSlack >= length) Finish(rewardedAd);
    }
    // Refreshed before delivery, so a callback that reads View() sees this frame's state.
    RefreshView();

    // Swapped out first: whatever the callbacks queue waits for the next Update.
    delivering_.swap(pending_);
    for (const Event& e : delivering_) Deliver(e);
    delivering_.clear();
}

namespace {
// Called through a copy, so that a callback may replace the callbacks it was called through.
template <typename F, typename... Args>
void Call(const F& f, const Args&... args) {
    if (!f) return;
    F copy = f;
    copy(args...);
}
}  // namespace

// Callbacks are looked up at delivery, so an event already queued reaches whatever SetCallbacks
// installed last. Exceptions are caught per event, so one throwing callback does not cost the
// others their delivery.
void LocalAdPlayer::Deliver(const Event& e) {
    const AdCallbacks& cb = callbacks_[static_cast<int>(e.format)];
    try {
        switch (e.kind) {
            case EventKind::Initialized:
                Call(onInitialized_);
                break;
            case EventKind::Loaded:
                Call(cb.loaded, e.info);
                break;
            case EventKind::LoadFailed:
                Call(cb.loadFailed, e.format, e.error);
                break;
            case EventKind::Displayed:
                Call(cb.displayed, e.info);
                break;
            case EventKind::DisplayFailed:
                Call(cb.displayFailed, e.info, e.error);
                break;
            case EventKind::Clicked:
                Call(cb.clicked, e.info);
                break;
            case EventKind::Hidden:
                Call(cb.hidden, e.info);
                break;
            case EventKind::RewardReceived:
                // The reward comes from the settings, as the event itself carries none.
                Call(cb.rewardReceived, e.info, settings_.reward);
                break;
            case EventKind::RevenuePaid:
                Call(cb.revenuePaid, e.info);
                break;
        }
    } catch (const std::exception& ex) {
        Debug::LogErrorf("Ad callback ({}) threw: {}", ToString(e.format), ex.what());
    } catch (...) {
        Debug::LogErrorf("Ad callback ({}) threw an unknown exception", ToString(e.format));
    }
}

}  // namespace engine
