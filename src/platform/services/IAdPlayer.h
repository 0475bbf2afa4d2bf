#pragma once
// An ad network as the game sees it: three formats, load / ready / show / hide, and the callbacks a
// mediation SDK reports. Implementations queue every callback and deliver it from Update, which the
// app calls once per frame on the main thread, so game code is never called back from inside Show or
// from another thread.
#include <functional>
#include <string>

namespace engine {

enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };
constexpr int kAdFormatCount = 3;
const char* ToString(AdFormat f);

// Codes of load and display failures, in the style of mediation SDKs.
struct AdErrorCode {
    static constexpr int NoFill = 204;
    static constexpr int NotInitialized = -5601;
    static constexpr int DisplayFailed = -4205;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string network;  // which network filled it
    std::string placement;
    double revenue = 0;  // of this impression, in dollars
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// What the game registers per format; any callback may be left empty.
struct AdCallbacks {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(AdFormat, const AdError&)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdInfo&, const AdError&)> displayFailed;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> hidden;  // closed by the player or by itself
    std::function<void(const AdInfo&, const AdReward&)> rewardReceived;
    std::function<void(const AdInfo&)> revenuePaid;
};

class IAdPlayer {
public:
    virtual ~IAdPlayer() = default;

    // onInitialized is delivered from a later Update.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetCallbacks(AdFormat format, AdCallbacks callbacks) = 0;

    // Starts loading (for the banner: creates it). Nothing happens while one is loading or ready.
    virtual void Load(AdFormat format) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    // False when none is ready (or a full-screen ad is already on screen); no callback follows then.
    virtual bool Show(AdFormat format, const std::string& placement = {}) = 0;
    // Takes the banner off the screen; full-screen ads are closed by the player only.
    virtual void Hide(AdFormat format) = 0;
    virtual bool IsShowing(AdFormat format) const = 0;

    // Advances the ad clock by unscaled seconds (ads run while the game is paused) and delivers the
    // queued callbacks. Callbacks queued while delivering wait for the next Update.
    virtual void Update(float unscaledDt) = 0;
};

}  // namespace engine
