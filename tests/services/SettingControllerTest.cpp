/*
 * Opens, taps and hides the settings panel and checks what it shows, stores and plays. The fixture
 * spawns the audio manager and builds the panel, which starts inactive. Activating it begins a
 * slide and a fade-in, and the toggles, hub and channels are brought in line with the store on the
 * way. The tests step time by hand, so each position is checked against the time passed since
 * activation. Toggles are pressed through their buttons' onClick.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "services/SettingController.h"

namespace {

class SettingControllerTest : public AudioFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the audio manager and the canvas are created in the
        // scene it provides.
        AudioFixture::SetUp();
        am = SpawnAudio();
        panel = SettingController::Build(engine::CreateCanvas(scene(), "Canvas")->entity());
    }
    // Shows the panel and waits past its set-up.
    void Open() {
        panel->entity()->SetActive(true);
        // Longer than the 0.5 s slide, so the panel is at rest when this returns.
        StepSeconds(0.65f);
    }
    float PanelX() const { return panel->mainSettingRect->anchoredPosition().x; }
    // Compares textures only, so the on and off pictures must come from different textures to be
    // told apart.
    bool Shows(const engine::ComponentRef<engine::UiImage>& toggle, const engine::Sprite& s) const {
        return toggle->sprite().texture == s.texture;
    }

    AudioManager* am = nullptr;
    SettingController* panel = nullptr;
};

TEST_F(SettingControllerTest, OpeningSlidesInAndShowsTheStoredSettings) {
    EXPECT_FALSE(panel->entity()->activeSelf());
    DataGame::MusicData(0);  // changed since start-up: the panel reads the store, not the channels
    panel->entity()->SetActive(true);
    StepFrames(1);
    EXPECT_GT(PanelX(), 1900.0f);  // from off screen
    for (const auto& img : panel->images) EXPECT_LT(img->alpha(), 0.1f);

    StepSeconds(0.25f);
    // Half of the slide has passed, so the panel is halfway from about 2000 to 0. It covers some
    // 4000 units a second, so the tolerance of 80 allows 0.02 s of stepping error.
    EXPECT_NEAR(PanelX(), 1000.0f, 80.0f);  // a linear slide over 0.5 s
    StepSeconds(0.1f);
    // About 0.35 s in, the toggles already show the stored values while the panel is still
    // sliding.
    EXPECT_TRUE(Shows(panel->musicToggle, panel->Off));
    EXPECT_TRUE(Shows(panel->soundToggle, panel->On));
    EXPECT_TRUE(am->music->mute());
    EXPECT_FALSE(am->sound->mute());
    EXPECT_FALSE(hub->isMusic);
    EXPECT_TRUE(hub->isSound);

    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(PanelX(), 0.0f);
    for (const auto& img : panel->images) EXPECT_FLOAT_EQ(img->alpha(), 1.0f);
}

TEST_F(SettingControllerTest, TogglesFlipTheStoreTheHubTheChannelAndClick) {
    Open();
    struct Case {
        const char* what;
        // Pointers to members let the same steps run for music and sound.
        engine::ComponentRef<engine::UiImage> SettingController::*toggle;
        // This type picks the overload without arguments, the one that reads the setting; the
        // other takes the new value.
        int (*stored)();
        bool GameManager::*mirror;
        engine::AudioSource* AudioManager::*channel;
        const char* offLine;
        const char* onLine;
    };
    const Case cases[] = {
        {"music", &SettingController::musicToggle, &DataGame::MusicData, &GameManager::isMusic,
         &AudioManager::music, "Music: Off", "Music: On"},
        {"sound", &SettingController::soundToggle, &DataGame::SoundData, &GameManager::isSound,
         &AudioManager::sound, "Sound: Off", "Sound: On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Button* button = (panel->*c.toggle)->entity()->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        // Both settings start switched on, so the first tap turns one off and the second restores
        // it.
        for (bool on : {false, true}) {
            // Counted before the tap, because clicks from earlier taps may still be sounding.
            const int clicks = Sounding(am->soundUI[0]);
            log().Clear();
            button->onClick.Invoke();  // what a tap on the toggle does
            EXPECT_EQ(c.stored(), on ? 1 : 0);
            EXPECT_EQ(hub->*c.mirror, on);
            EXPECT_EQ((am->*c.channel)->mute(), !on);
            EXPECT_TRUE(Shows(panel->*c.toggle, on ? panel->On : panel->Off));
            EXPECT_EQ(log().Count(on ? c.onLine : c.offLine), 1);
            // The click is expected on every tap, even the one that mutes the sound channel.
            EXPECT_EQ(Sounding(am->soundUI[0]), clicks + 1);
        }
    }
}

TEST_F(SettingControllerTest, HidingMidSlideParksThePanelAndAReopenSlidesAgain) {
    panel->entity()->SetActive(true);
    StepSeconds(0.2f);
    panel->entity()->SetActive(false);
    // Checked with no step in between: hiding must park the panel at once.
    EXPECT_FLOAT_EQ(PanelX(), SettingController::kHiddenX);
    // 0.6 s is more than the 0.3 s the slide had left, so one still running would have moved the
    // panel by now.
    StepSeconds(0.6f);  // the slide that was running does not carry on behind the scenes
    EXPECT_FLOAT_EQ(PanelX(), SettingController::kHiddenX);
    for (const auto& img : panel->images) EXPECT_FLOAT_EQ(img->alpha(), 0.0f);

    Open();
    EXPECT_FLOAT_EQ(PanelX(), 0.0f);
    ASSERT_NE(panel->backButton(), nullptr);
}

}  // namespace
