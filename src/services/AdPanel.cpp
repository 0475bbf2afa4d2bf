/*
 * Draws the ad player's state on a root canvas and passes the player's taps back to it. Spawn
 * creates the canvas and has Build lay out a full-screen advert and a bottom banner, both hidden.
 * From then on LateUpdate reads one view from the player each frame and hands it to ShowAdvert and
 * ShowBanner, which switch their part on or off and refresh pictures and texts when the remembered
 * values differ. Pictures come from a small constant table, painted on demand and cached per
 * creative. The buttons change nothing here: they call the player, and the result comes back
 * through the next view.
 */
#include "services/AdPanel.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "platform/ui/FocusNavigator.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/render/Painter.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "services/AdlinkBridge.h"
#include "services/AdsAdlinkManager.h"

using engine::Color;
using engine::Vector2;

namespace {

enum class Glyph { Crystal, Gift, Arrow, Bolt };

// The local adverts are the game's own: what there is to do in it, one per wave palette.
struct Creative {
    const char* headline;
    const char* subline;
    Color top, bottom, accent;
    Glyph glyph;
};

// The order is the creative index used by Card, Strip and the texts, and the array length is
// AdPanel::kCreatives. Raise that constant together with a new entry; raising it alone would leave
// an entry with null text pointers that Wrap can still select.
const Creative kAdverts[AdPanel::kCreatives] = {
    {"Forge new guns", "Shards turn into weapons in the inventory", Color(0.10f, 0.36f, 0.38f),
     Color(0.05f, 0.16f, 0.14f), Color(0.55f, 0.95f, 0.85f), Glyph::Crystal},
    {"Daily rewards", "Come back every day for coins and crystals", Color(0.78f, 0.52f, 0.20f),
     Color(0.42f, 0.20f, 0.08f), Color(1.0f, 0.86f, 0.45f), Glyph::Gift},
    {"Grow stronger", "Ten stats to upgrade between runs", Color(0.30f, 0.62f, 0.86f),
     Color(0.08f, 0.14f, 0.34f), Color(0.80f, 0.95f, 1.0f), Glyph::Arrow},
    {"Energy refills", "A new run is never far away", Color(0.70f, 0.14f, 0.16f), Color(0.16f, 0.10f, 0.12f),
     Color(1.0f, 0.62f, 0.22f), Glyph::Bolt},
};

const Color kOutline(0.08f, 0.06f, 0.1f, 1);

// A glyph in a box of half-size s around c (picture pixels, y down).
void PaintGlyph(engine::Painter& p, Glyph g, Vector2 c, float s, Color color) {
    // About a third of the way from the glyph's colour to the outline colour, so each glyph gets a
    // darker second tone that follows its accent.
    const Color shade = Color::Lerp(color, kOutline, 0.35f);
    switch (g) {
        case Glyph::Crystal:
            p.FillPolygon({{c.x, c.y - s},
                           {c.x + 0.55f * s, c.y - 0.35f * s},
                           {c.x + 0.4f * s, c.y + 0.6f * s},
                           {c.x, c.y + s},
                           {c.x - 0.4f * s, c.y + 0.6f * s},
                           {c.x - 0.55f * s, c.y - 0.35f * s}},
                          color);
            // The right half is painted again over the full crystal, sharing its top and bottom
            // points, so the two halves read as a lit and a shaded face.
            p.FillPolygon({{c.x, c.y - s},
                           {c.x + 0.55f * s, c.y - 0.35f * s},
                           {c.x + 0.4f * s, c.y + 0.6f * s},
                           {c.x, c.y + s}},
                          shade);
            break;
        case Glyph::Gift:
            p.FillRoundedRect({c.x - 0.8f * s, c.y - 0.2f * s, 1.6f * s, s}, 0.1f * s, color);
            p.FillRoundedRect({c.x - 0.9f * s, c.y - 0.5f * s, 1.8f * s, 0.35f * s}, 0.08f * s, shade);
            // The ribbon starts at the lid's top, 0.5 s above the centre, and is 1.3 s tall, so it
            // ends 0.8 s below it, exactly at the bottom of the box.
            p.FillRect({c.x - 0.14f * s, c.y - 0.5f * s, 0.28f * s, 1.3f * s}, kOutline.WithAlpha(0.55f));
            p.FillEllipse({c.x - 0.3f * s, c.y - 0.7f * s}, {0.3f * s, 0.18f * s}, shade, -25);
            p.FillEllipse({c.x + 0.3f * s, c.y - 0.7f * s}, {0.3f * s, 0.18f * s}, shade, 25);
            break;
        case Glyph::Arrow:
            p.FillPolygon({{c.x, c.y - s},
                           {c.x + 0.8f * s, c.y - 0.1f * s},
                           {c.x + 0.32f * s, c.y - 0.1f * s},
                           {c.x + 0.32f * s, c.y + s},
                           {c.x - 0.32f * s, c.y + s},
                           {c.x - 0.32f * s, c.y - 0.1f * s},
                           {c.x - 0.8f * s, c.y - 0.1f * s}},
                          color);
            // Shades the foot of the shaft: it has the shaft's width of 0.64 s and runs from 0.45
            // s down to the shaft's end at 1 s.
            p.FillRect({c.x - 0.32f * s, c.y + 0.45f * s, 0.64f * s, 0.55f * s}, shade);
            break;
        case Glyph::Bolt:
            p.FillPolygon({{c.x + 0.2f * s, c.y - s},
                           {c.x - 0.6f * s, c.y + 0.15f * s},
                           {c.x - 0.05f * s, c.y + 0.15f * s},
                           {c.x - 0.25f * s, c.y + s},
                           {c.x + 0.6f * s, c.y - 0.2f * s},
                           {c.x + 0.05f * s, c.y - 0.2f * s}},
                          color);
            break;
    }
}

// Painted when first shown, a band at a time: a whole card's supersampled canvas would be some 15 MB.
// The creatives are a constant table, so the painting may keep a reference to one.
std::shared_ptr<engine::Texture> PaintCard(const Creative& ad, int index) {
    // The same 16:9 shape as the 1280 by 720 card element in Build, so the picture is scaled by
    // two both ways and nothing is distorted. Changing one size means changing the other, and the
    // text positions that leave room for the glyph.
    constexpr int kW = 640, kH = 360;
    return engine::Painter::Deferred(kW, kH, fmt::format("AdCard{}", index), [&a = ad](engine::Painter& p) {
        const engine::Rect box{6, 6, kW - 12.0f, kH - 12.0f};
        p.FillRoundedRect(box, 28, engine::Paint::Linear({0, 0}, {0, kH}, a.top, a.bottom));
        // Soft light behind the glyph.
        p.FillCircle(
            {170, kH / 2.0f}, 120,
            engine::Paint::Radial({170, kH / 2.0f}, 120, a.accent.WithAlpha(0.35f), a.accent.WithAlpha(0)));
        p.FillCircle({170, kH / 2.0f}, 95, Color::Lerp(a.bottom, kOutline, 0.4f));
        // The glyph must stay inside the dark disc of radius 95. The gift's lower corners reach
        // furthest, 0.8 s both ways, which is about 70 pixels at a half-size of 62.
        PaintGlyph(p, a.glyph, {170, kH / 2.0f}, 62, a.accent);
        p.StrokeRoundedRect(box, 28, 5, a.accent.WithAlpha(0.8f));
        p.OutlinePass(kOutline, engine::Painter::kOutlineWidth);
    });
}

std::shared_ptr<engine::Texture> PaintStrip(const Creative& ad, int index) {
    // Stretched over the whole banner: the height doubles from 56 to 112, while the width follows
    // the banner layout. Only a layout 720 wide keeps the disc perfectly round.
    constexpr int kW = 360, kH = 56;
    return engine::Painter::Deferred(kW, kH, fmt::format("AdStrip{}", index), [&a = ad](engine::Painter& p) {
        const engine::Rect box{2, 2, kW - 4.0f, kH - 4.0f};
        p.FillRoundedRect(box, 10, engine::Paint::Linear({0, 0}, {0, kH}, a.top, a.bottom));
        p.FillCircle({30, kH / 2.0f}, 20, Color::Lerp(a.bottom, kOutline, 0.4f));
        PaintGlyph(p, a.glyph, {30, kH / 2.0f}, 13, a.accent);
        p.StrokeRoundedRect(box, 10, 2, a.accent.WithAlpha(0.8f));
    });
}

int Wrap(int creative) {
    const int n = AdPanel::kCreatives;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second remainder. With four adverts, 5 gives 1, and -1 gives -1, then 3, then 3. The result
    // is always a valid index for the tables and caches.
    return ((creative % n) + n) % n;
}

// Creates an outlined text element with no text set; the caller fills it, either once in Build or
// later from the view.
engine::UiText* Label(engine::Entity* parent, const char* name, Vector2 pos, Vector2 size, float fontSize,
                      engine::TextAnchor align) {
    engine::Entity* e = engine::CreateUiElement(parent, name, pos, size);
    auto* t = e->AddComponent<engine::UiText>();
    t->fontSize = fontSize;
    t->outlineWidth = 3;
    t->alignment = align;
    return t;
}

}  // namespace

AdPanel* AdPanel::instance = nullptr;

AdPanel::~AdPanel() {
    // Cleared only by the panel that holds the slot, so a later copy being destroyed leaves the
    // surviving panel registered.
    if (instance == this) instance = nullptr;
}

AdPanel* AdPanel::Spawn(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    engine::Canvas* canvas = engine::CreateCanvas(scene, "AdPanel", kSortingOrder);
    auto* panel = canvas->entity()->AddComponent<AdPanel>();
    // LateUpdate uses the elements without null checks, so a panel has to be built before its
    // first frame. Adding the component without this call is not enough.
    panel->Build();
    return panel;
}

void AdPanel::Awake() {
    engine::KeepFirstInstance(instance, this);
}

void AdPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdPanel::Build() {
    using engine::TextAnchor;
    engine::Entity* root = entity();

    // The advert covers the whole screen and takes every touch, so nothing beneath reacts.
    advert_ = engine::CreateUiElement(root, "Advert");
    advert_->GetComponent<engine::RectTransform>()->StretchToParent();
    advert_->AddComponent<engine::UiImage>()->SetColor(Color(0.04f, 0.03f, 0.07f, 0.97f));
    advertButton_ = advert_->AddComponent<engine::Button>();
    advertButton_->transition = engine::Selectable::Transition::None;
    // The player is looked up at the moment of the tap, not captured here, so one assigned after
    // Build is still used. Without a player the tap does nothing.
    advertButton_->onClick.AddListener([this] {
        if (engine::LocalAdPlayer* p = Player()) p->Tap();
    });

    engine::Entity* card = engine::CreateUiElement(advert_, "Card", {0, 30}, {1280, 720});
    card_ = card->AddComponent<engine::UiImage>();
    // Positions count from the card's centre. The glyph's disc ends at x = -110 (centre 170 and
    // radius 95 in the picture, doubled, less 640), and both texts start at 250 - 350 = -100, just
    // to its right.
    headline_ = Label(card, "Headline", {250, 70}, {700, 130}, 76, TextAnchor::MiddleLeft);
    subline_ = Label(card, "Subline", {250, -70}, {700, 140}, 38, TextAnchor::UpperLeft);
    engine::UiText* tag = Label(card, "Tag", {-570, 315}, {100, 50}, 30, TextAnchor::MiddleCenter);
    tag->SetText("AD");
    tag->SetColor(Color(1, 1, 1, 0.8f));

    status_ = Label(advert_, "Status", {0, -70}, {1100, 80}, 44, TextAnchor::MiddleCenter);
    auto* statusRect = status_->entity()->GetComponent<engine::RectTransform>();
    // The label was placed relative to the default anchors. Once it is anchored to the top centre
    // its position is set again, so the 70 units now count down from the screen's top edge
    // whatever the screen height.
    statusRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    statusRect->SetAnchoredPosition({0, -70});

    // The card is raised by 30, so its lower edge lies at -330. The bar's upper edge is at -361,
    // which leaves a gap of 31 below the card.
    engine::Entity* bar = engine::CreateUiElement(advert_, "Progress", {0, -370}, {1280, 18});
    bar->AddComponent<engine::UiImage>()->SetColor(Color(1, 1, 1, 0.15f));
    engine::Entity* fill = engine::CreateUiElement(bar, "Fill");
    fill->GetComponent<engine::RectTransform>()->StretchToParent();
    progressFill_ = fill->AddComponent<engine::UiImage>();
    // The fill covers the whole bar and is cut by its fill amount, so ShowAdvert only sets a
    // fraction and never resizes the element.
    progressFill_->SetType(engine::UiImage::Type::Filled);
    progressFill_->fillMethod = engine::UiImage::FillMethod::Horizontal;
    progressFill_->SetColor(Color(1.0f, 0.84f, 0.35f));

    engine::Entity* close = engine::CreateUiElement(advert_, "Close", {0, 0}, {110, 110});
    auto* closeRect = close->GetComponent<engine::RectTransform>();
    // Anchored to the top right corner, so the button keeps its distance from both edges on any
    // screen shape.
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->SetAnchoredPosition({-90, -90});
    auto* closeImage = close->AddComponent<engine::UiImage>();
    closeImage->SetColor(Color(0.16f, 0.14f, 0.2f, 0.95f));
    closeImage->SetHitPadding(25);  // a bigger target than the drawn button
    closeButton_ = close->AddComponent<engine::Button>();
    engine::MarkBack(close);
    closeButton_->onClick.AddListener([this] {
        if (engine::LocalAdPlayer* p = Player()) p->Close();
    });
    Label(close, "X", {0, 0}, {110, 110}, 60, TextAnchor::MiddleCenter)->SetText("X");

    // The banner: bottom centre, a fixed width, on a transparent background.
    AdBannerLayout layout;
    // The layout is read once, here. It keeps its default values when there is no bridge or
    // manager yet, and a change to the manager's bannerLayout after this point does not reach the
    // banner.
    if (AdlinkBridge::instance)
        if (AdsAdlinkManager* m = AdlinkBridge::instance->adsAdlink.get()) layout = m->bannerLayout;
    banner_ = engine::CreateUiElement(root, "Banner", {0, 0}, {layout.width, kBannerHeight});
    auto* bannerRect = banner_->GetComponent<engine::RectTransform>();
    bannerRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    // With the pivot on the lower edge, a position of zero puts the banner flush with the bottom
    // of the screen and its full height above it.
    bannerRect->SetPivot({0.5f, 0});
    bannerRect->SetAnchoredPosition({0, 0});
    banner_->AddComponent<engine::UiImage>()->SetColor(layout.backgroundColor);
    bannerButton_ = banner_->AddComponent<engine::Button>();
    bannerButton_->transition = engine::Selectable::Transition::None;
    bannerButton_->onClick.AddListener([this] {
        if (engine::LocalAdPlayer* p = Player()) p->TapBanner();
    });
    engine::Entity* art = engine::CreateUiElement(banner_, "Art");
    art->GetComponent<engine::RectTransform>()->StretchToParent();
    bannerArt_ = art->AddComponent<engine::UiImage>();
    // The box is 160 narrower than the banner and shifted right by 60, so the text starts 140 from
    // the left edge, clear of the glyph, and stops 20 short of the right edge.
    bannerText_ =
        Label(banner_, "Text", {60, 0}, {layout.width - 160, kBannerHeight}, 36, TextAnchor::MiddleLeft);

    // Both stay hidden until LateUpdate sees a view that asks for them.
    advert_->SetActive(false);
    banner_->SetActive(false);
}

engine::LocalAdPlayer* AdPanel::Player() const {
    // An assigned player wins over the app's own. The module is looked up on each call and not
    // cached, so the answer can be null now and valid later.
    if (player) return player;
    engine::ServicesModule* m = engine::ServicesModule::Find();
    return m ? m->localAds() : nullptr;
}

bool AdPanel::advertShown() const {
    return advert_ && advert_->activeInHierarchy();
}

bool AdPanel::bannerShown() const {
    return banner_ && banner_->activeInHierarchy();
}

// The index must already be wrapped, as it is used unchecked on both the cache and the table. The
// returned reference points at the cache slot, which lives as long as the panel.
const std::shared_ptr<engine::Texture>& AdPanel::Card(int creative) {
    auto& t = cards_[creative];
    if (!t) t = PaintCard(kAdverts[creative], creative);
    return t;
}

const std::shared_ptr<engine::Texture>& AdPanel::Strip(int creative) {
    auto& t = strips_[creative];
    if (!t) t = PaintStrip(kAdverts[creative], creative);
    return t;
}

void AdPanel::LateUpdate() {
    engine::LocalAdPlayer* p = Player();
    // Stands in for a missing player, so both parts go through their normal path and hide instead
    // of keeping the last picture.
    static const engine::AdView kNothing;
    const engine::AdView& view = p ? p->View() : kNothing;
    ShowAdvert(view);
    ShowBanner(view);
}

void AdPanel::ShowAdvert(const engine::AdView& view) {
    if (!view.showing) {
        if (advert_->activeSelf()) advert_->SetActive(false);
        // Forgetting the creative makes the next advert set its card, texts and status again, even
        // when it is the same creative as before.
        shownCreative_ = -1;
        return;
    }
    if (!advert_->activeSelf()) advert_->SetActive(true);
    const int creative = Wrap(view.creative);
    if (creative != shownCreative_) {
        shownCreative_ = creative;
        card_->SetTexture(Card(creative));
        headline_->SetText(kAdverts[creative].headline);
        subline_->SetText(kAdverts[creative].subline);
        // No status line uses -1, so the status below is rewritten for the new advert.
        shownSeconds_ = -1;
    }
    // A rewarded video counts to its reward; an interstitial counts to its close button, which shows
    // when that count ends (not before), and then says how to close it.
    const bool rewarded = view.format == engine::AdFormat::Rewarded;
    // Rounded up, so 4.2 seconds reads as 5 and the count reaches 0 only when the time is really
    // over.
    const int seconds = static_cast<int>(std::ceil(rewarded ? view.secondsLeft : view.secondsToClose));
    // An interstitial that can be closed has a fixed text, so its changing seconds are replaced by
    // the single key -2 and the text is set once. The key differs from the reset value -1, which
    // would otherwise suppress that first write.
    const int shown = !rewarded && view.skippable ? -2 : seconds;
    // The format is compared too, because the same number reads differently: 5 is a reward count
    // in one format and a close count in the other.
    if (shown != shownSeconds_ || view.format != shownFormat_) {
        shownSeconds_ = shown;
        shownFormat_ = view.format;
        status_->SetText(rewarded ? fmt::format("Reward in {} s  -  closing now forfeits it", seconds)
                         : view.skippable ? std::string("Tap X to close")
                                          : fmt::format("Close in {} s", seconds));
    }
    progressFill_->SetFillAmount(view.progress);
    engine::Entity* close = closeButton_->entity();
    if (close->activeSelf() != view.skippable) close->SetActive(view.skippable);
}

void AdPanel::ShowBanner(const engine::AdView& view) {
    // A full-screen advert covers the banner anyway; hiding it keeps its taps from reaching it.
    const bool show = view.bannerVisible && !view.showing;
    if (banner_->activeSelf() != show) banner_->SetActive(show);
    if (!show) return;
    const int creative = Wrap(view.bannerCreative);
    // Unlike the advert's, this index survives hiding: the elements keep their picture and text,
    // so a banner that returns with the same creative needs no update.
    if (creative != shownBannerCreative_) {
        shownBannerCreative_ = creative;
        bannerArt_->SetTexture(Strip(creative));
        bannerText_->SetText(kAdverts[creative].headline);
    }
}
