// The menu and its settings played with keys and a pad only, through the engine's input and interface
// modules on a 1920x1080 screen: the focus starts on Play, every button can be reached, the settings
// panel opens, changes and stores its values, and Escape closes it.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameStorage.h"
#include "platform/input/InputModule.h"
#include "platform/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiSystem.h"
#include "menu/MenuFixture.h"
#include "services/GameSettings.h"
#include "services/SettingController.h"
#include "support/KeyDriver.h"

using test_keys::Focused;
using test_keys::Key;
using test_keys::Nav;

class MenuKeysTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        app().AddModule(std::make_unique<engine::InputModule>(engine::InputModuleOptions{false, false}));
        app().AddModule(std::make_unique<engine::UiSystem>());
        engine::Input::SetScreenSize(1920, 1080);
        StoreSettings(1, 1);
        OpenMenu();
        StepSeconds(1.5f);  // the menu's parts slide in
    }
    void TearDown() override {
        MenuFixture::TearDown();
        engine::Input::Reset();
    }
    std::function<void(int)> step = [this](int n) { StepFrames(n); };
    void Press(SDL_Scancode k) { Key(k, step); }
    SettingController* settings() { return menu->SettingPanel->GetComponent<SettingController>(); }
    void OpenSettingsByKeys() {
        engine::Entity* gear = menu->btnSetting.get();
        Nav().SetFocus(gear);
        StepFrames(1);
        ASSERT_EQ(Focused(), "BtnSetting");
        Press(SDL_SCANCODE_RETURN);
        StepSeconds(1.0f);
        ASSERT_TRUE(menu->SettingPanel->activeSelf());
    }
};

TEST_F(MenuKeysTest, FocusStartsOnPlayAndEveryMenuButtonCanBeReached) {
    EXPECT_EQ(Focused(), "BtnPlay");
    EXPECT_FALSE(Nav().ringVisible()) << "no key pressed yet";
    Press(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(Nav().ringVisible());
    const auto names = test_keys::CandidateNames();
    for (const char* n : {"BtnSetting", "BtnPlay", "BtnReward", "Gift"}) EXPECT_TRUE(names.count(n)) << n;
    EXPECT_EQ(test_keys::Candidates().size(), 6u) << "and the ITEMS and UPGRADE buttons";
    EXPECT_EQ(test_keys::Reachable(step), test_keys::Candidates());
}

TEST_F(MenuKeysTest, SettingsByKeysStoreVolumesSwitchesAndKeysAndEscapeCloses) {
    OpenSettingsByKeys();
    EXPECT_EQ(Focused(), "MUSICVolume") << "the panel starts on its first control";
    const auto all = test_keys::CandidateNames();
    for (const char* name : {"MUSICToggle", "SOUNDVolume", "FULLSCREENToggle", "SHAKEToggle", "VIBRATIONToggle",
                             "KeyJUMP1", "KeyPAUSE0", "ResetKeys", "BackBtn"})
        EXPECT_TRUE(all.count(name)) << name;
    EXPECT_FALSE(all.count("BtnPlay")) << "nothing of the menu beneath";
    EXPECT_EQ(test_keys::Reachable(step), test_keys::Candidates());

    // Volume: left lowers it by a twentieth, stored and applied to the channel at once.
    Press(SDL_SCANCODE_LEFT);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_NEAR(GameStorage::Prefs().GetFloat(GameSettings::kMusicVolumeKey), 0.9f, 1e-4f);
    EXPECT_NEAR(AudioManager::Instance->music->gain(), 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->sound->gain(), 1.0f);

    // Screen shake off, through its switch.
    Nav().SetFocus(settings()->shakeToggle->entity());
    StepFrames(1);
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(GameStorage::Prefs().GetInt(GameSettings::kShakeKey, -1), 0);

    // JUMP's second key becomes J; the input's "Jump" button follows.
    Nav().SetFocus(settings()->keyTexts[2][1]->entity()->parentEntity());
    StepFrames(1);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(settings()->rebinding());
    EXPECT_EQ(settings()->keyTexts[2][1]->text(), "...");
    Press(SDL_SCANCODE_J);
    EXPECT_FALSE(settings()->rebinding());
    EXPECT_EQ(GameStorage::Prefs().GetString("keyjump"), "Space,J,W");
    auto jump = engine::Input::ButtonKeys("Jump");
    EXPECT_NE(std::find(jump.begin(), jump.end(), engine::KeyCode::J), jump.end());
    EXPECT_EQ(std::find(jump.begin(), jump.end(), engine::KeyCode::UpArrow), jump.end());

    // D is RIGHT's: refused, said on the panel, nothing changes.
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_D);
    EXPECT_EQ(settings()->statusText->text(), "D is already used for RIGHT");
    EXPECT_EQ(GameStorage::Prefs().GetString("keyjump"), "Space,J,W");
    // Escape during the wait cancels it and does not close the panel.
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_ESCAPE);
    StepFrames(2);
    EXPECT_FALSE(settings()->rebinding());
    EXPECT_TRUE(menu->SettingPanel->activeSelf());

    Nav().SetFocus(settings()->entity()->transform().Find("MainSetting/ResetKeys")->entity());
    StepFrames(1);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(GameStorage::Prefs().HasKey("keyjump"));
    jump = engine::Input::ButtonKeys("Jump");
    EXPECT_NE(std::find(jump.begin(), jump.end(), engine::KeyCode::UpArrow), jump.end());

    Press(SDL_SCANCODE_ESCAPE);
    StepSeconds(0.5f);
    EXPECT_FALSE(menu->SettingPanel->activeSelf());
    EXPECT_EQ(Focused(), "BtnSetting") << "the focus goes back to the gear";
}

TEST_F(MenuKeysTest, APadOpensAndClosesTheSettings) {
    Nav().SetFocus(menu->btnSetting.get());
    StepFrames(1);
    test_keys::Pad(SDL_CONTROLLER_BUTTON_A, step);
    StepSeconds(1.0f);
    ASSERT_TRUE(menu->SettingPanel->activeSelf());
    EXPECT_TRUE(Nav().ringVisible());
    test_keys::Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, step);
    EXPECT_NEAR(GameSettings::MusicVolume(), 1.0f, 1e-4f) << "already at the top";
    test_keys::Pad(SDL_CONTROLLER_BUTTON_B, step);
    StepSeconds(0.5f);
    EXPECT_FALSE(menu->SettingPanel->activeSelf());
}
