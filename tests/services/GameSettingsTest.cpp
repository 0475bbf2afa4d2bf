// The stored settings beyond music and sound on/off: volumes as channel gains, the shake and vibration
// switches, and key bindings with their refusals, all through the preference store and the input.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameStorage.h"
#include "platform/input/Input.h"
#include "services/AudioFixture.h"
#include "services/GameSettings.h"

using engine::Input;
using engine::KeyCode;
using GameSettings::Action;

class GameSettingsTest : public AudioFixture {
protected:
    // Input is reached through static calls, so keys bound by one test would still be bound in the
    // next without this reset.
    void TearDown() override {
        AudioFixture::TearDown();
        Input::Reset();
    }
    static bool Has(const std::vector<KeyCode>& keys, KeyCode k) {
        return std::find(keys.begin(), keys.end(), k) != keys.end();
    }
};

TEST_F(GameSettingsTest, FreshDefaultsAndVolumesReachTheChannelsUnderTheirFades) {
    StoreSettings(1, 1);
    AudioManager* am = SpawnAudio();
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 1);
    EXPECT_TRUE(GameSettings::Shake()) << "shake is on until switched off";
    EXPECT_TRUE(GameSettings::Vibration());
    EXPECT_FALSE(GameSettings::Fullscreen());

    GameSettings::SetMusicVolume(0.25f);
    // 7 ends as a gain of 1, the top of the range.
    GameSettings::SetSoundVolume(7);  // out of range: clamped
    EXPECT_FLOAT_EQ(am->music->gain(), 0.25f);
    EXPECT_FLOAT_EQ(am->sound->gain(), 1.0f);
    // volume() and gain() are separate values: moving the first to 0.8 must leave the second at
    // the 0.25 set above.
    am->music->SetVolume(0.8f);  // a fade moves the volume; the player's level stays on top
    EXPECT_FLOAT_EQ(am->music->volume(), 0.8f);
    EXPECT_FLOAT_EQ(am->music->gain(), 0.25f);

    GameSettings::SetShake(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(GameStorage::Prefs().GetInt("shake", -1), 0);
    GameSettings::SetVibration(false);
    EXPECT_EQ(DataGame::VibrateData(), 0);

    // A corrupt stored value falls back, it does not silence the game.
    GameStorage::Prefs().SetString(GameSettings::kMusicVolumeKey, "loud");
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 1);
    // Two kinds of bad value end differently: text that is no number gives the default of 1, while
    // a number below the range is clamped to 0.
    GameStorage::Prefs().SetFloat(GameSettings::kMusicVolumeKey, -3);
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0);
}

TEST_F(GameSettingsTest, BindingsAreCheckedStoredAndApplied) {
    struct Case {
        Action action;
        // Position in the action's list of three keys, counted from 0.
        int slot;
        KeyCode key;
        const char* refusal;  // empty: accepted
    };
    // The cases run in order on the same bindings, and later ones rely on earlier ones. J is
    // refused for LEFT because the first case gave it to JUMP. PAUSE loses slot 1 first, which
    // leaves Escape as its last key, so clearing slot 0 is then refused.
    const Case cases[] = {
        {Action::Jump, 1, KeyCode::J, ""},
        {Action::Left, 2, KeyCode::J, "J is already used for JUMP"},
        {Action::Left, 0, KeyCode::A, "A is already a LEFT key"},
        {Action::Right, 2, KeyCode::Return, "Return is kept for the menus"},
        {Action::Right, 2, KeyCode::Backspace, "Backspace is kept for the menus"},
        {Action::Right, 2, KeyCode::F11, "F11 is kept for the fullscreen switch"},
        {Action::Right, 2, KeyCode::K, "K is kept as the test fire key"},
        {Action::Jump, 0, KeyCode::Escape, "Escape is kept for pause and back"},
        {Action::Pause, 1, KeyCode::None, ""},
        {Action::Pause, 0, KeyCode::None, "PAUSE needs at least one key"},
        {Action::Right, 2, KeyCode::L, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::KeyName(c.key));
        EXPECT_EQ(GameSettings::Bind(c.action, c.slot, c.key), c.refusal);
    }
    // The store keeps all three slots, with an emptied one as nothing between the commas. J
    // replaced only the middle JUMP key, and RIGHT holds L from the last case, so none of the
    // refused keys was written.
    EXPECT_EQ(GameStorage::Prefs().GetString("keyjump"), "Space,J,W");
    EXPECT_EQ(GameStorage::Prefs().GetString("keypause"), "Escape,,");
    EXPECT_EQ(GameStorage::Prefs().GetString("keyright"), "RightArrow,D,L");
    EXPECT_TRUE(Has(Input::ButtonKeys("Jump"), KeyCode::J));
    // The live input must drop replaced keys as well as gain new ones: UpArrow gave way to J in
    // slot 1.
    EXPECT_FALSE(Has(Input::ButtonKeys("Jump"), KeyCode::UpArrow));
    // Passing true asks for the keys of the axis's right-hand direction, where L was bound.
    EXPECT_TRUE(Has(Input::AxisKeys("Horizontal", true), KeyCode::L));
    EXPECT_FALSE(Has(Input::ButtonKeys("Pause"), KeyCode::P));

    // Unreadable stored keys: the defaults, with a warning.
    GameStorage::Prefs().SetString("keyleft", "Left,Banana");
    // The result must equal the default list exactly, so no part of the unreadable text is kept.
    EXPECT_EQ(GameSettings::Keys(Action::Left), GameSettings::DefaultKeys(Action::Left));
    EXPECT_TRUE(log().Contains("unreadable keys for LEFT"));

    GameSettings::ResetKeys();
    // A reset removes the stored entries instead of writing the defaults over them, and the checks
    // below show that the input follows at once.
    for (const char* k : {"keyleft", "keyright", "keyjump", "keypause"}) EXPECT_FALSE(GameStorage::Prefs().HasKey(k));
    EXPECT_TRUE(Has(Input::ButtonKeys("Jump"), KeyCode::UpArrow));
    EXPECT_TRUE(Has(Input::ButtonKeys("Pause"), KeyCode::P));
    EXPECT_FALSE(Has(Input::AxisKeys("Horizontal", true), KeyCode::L));
}
