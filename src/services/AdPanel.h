#pragma once
// The screen of the in-game ad player: the full-screen advert (an interstitial that closes by itself
// after a few seconds or on a tap, or a rewarded video that grants only when played to its end and can
// be closed early, which forfeits it) and the banner at the bottom of the screen. The player decides
// everything; this panel draws its state each frame and hands it the player's taps.
//
// A root canvas above every game canvas that survives scene loads; a later copy removes itself.
#include <array>
#include <memory>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/services/LocalAdPlayer.h"

namespace engine {
class Scene;
class Button;
class UiImage;
class UiText;
class Texture;
}  // namespace engine

class AdPanel : public engine::Component {
public:
    static constexpr int kSortingOrder = 1000;
    static constexpr int kCreatives = 4;  // adverts drawn; the player's creative index wraps onto them
    static constexpr float kBannerHeight = 112;

    static AdPanel* instance;

    // The app's local ad player when left unset; with another ad service the panel draws nothing.
    engine::LocalAdPlayer* player = nullptr;

    ~AdPanel() override;

    static AdPanel* Spawn(engine::Scene& scene);

    // What is on screen (for tests and tools).
    bool advertShown() const;
    bool bannerShown() const;
    engine::Button* advertButton() const { return advertButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* bannerButton() const { return bannerButton_; }
    const engine::UiText* status() const { return status_; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Build();
    engine::LocalAdPlayer* Player() const;
    void ShowAdvert(const engine::AdView& view);
    void ShowBanner(const engine::AdView& view);
    // The painted adverts, made on first use.
    const std::shared_ptr<engine::Texture>& Card(int creative);
    const std::shared_ptr<engine::Texture>& Strip(int creative);

    engine::Entity* advert_ = nullptr;
    engine::Button* advertButton_ = nullptr;
    engine::UiImage* card_ = nullptr;
    engine::UiText* headline_ = nullptr;
    engine::UiText* subline_ = nullptr;
    engine::UiText* status_ = nullptr;
    engine::UiImage* progressFill_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Entity* banner_ = nullptr;
    engine::Button* bannerButton_ = nullptr;
    engine::UiImage* bannerArt_ = nullptr;
    engine::UiText* bannerText_ = nullptr;

    // What the texts show now, so they are set (and laid out) only when it changes.
    int shownCreative_ = -1;
    int shownBannerCreative_ = -1;
    int shownSeconds_ = -1;
    engine::AdFormat shownFormat_ = engine::AdFormat::Interstitial;
    std::array<std::shared_ptr<engine::Texture>, kCreatives> cards_;
    std::array<std::shared_ptr<engine::Texture>, kCreatives> strips_;
};
