/*
 * Drives the pause panel. Each opening pops the frame from zero scale, copies the stored music and
 * sound settings to the hub, the toggle pictures and the audio channels, and refills the perk
 * icons. A toggle goes the other way: it flips the current state, stores it, and then updates
 * those same three places. The pop and the waits use real time, so they still run when the game
 * clock is stopped.
 */
#include "run/ui/PauseController.h"

#include "core/DataGame.h"
#include "perks/PerkCatalog.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "run/GameController.h"
#include "run/LevelSystem.h"
#include "run/ui/UIController.h"
#include "services/AudioManager.h"

namespace {

// Callers pass null when there is no audio manager, and the call then does nothing.
void Mute(engine::AudioSource* channel, bool mute) {
    if (channel) channel->SetMute(mute);
}

}  // namespace

void PauseController::Awake() {
    // The panel starts closed; every opening pops it from nothing.
    ScaleFrame(0);
    gameManager = GameManager::Instance;
    ReadPerks();
}

void PauseController::Start() {
    audioManager = AudioManager::Instance;
}

void PauseController::OnEnable() {
    if (!audioManager) audioManager = AudioManager::Instance;
    // The shrink started in OnDisable takes 0.3 s, so a quick reopening could find the frame half
    // closed; setting zero here gives the pop the same start each time.
    if (engine::Entity* frame = PausePanelRect.get()) frame->transform().SetLocalScale({0, 0, 0});
    // A hint left open by the last pause (or anything else) is not part of this one.
    engine::Tooltip::HideAll();
    StartRoutine(SetUpSetting());
    SetActivePerk();
}

void PauseController::OnDisable() {
    ScaleFrame(0);
    if (engine::Entity* e = settingsPanel.get()) e->SetActive(false);
    if (engine::Entity* e = confirmPanel.get()) e->SetActive(false);
}

void PauseController::Update() {
    // The band's own line gives way while a description shows in it.
    if (!tipHint) return;
    bool showing = false;
    // Icons that are switched off are skipped, and an icon without a tooltip counts as not
    // showing.
    for (engine::UiImage* img : perkimg)
        if (img && img->entity()->activeSelf())
            if (auto* tip = img->entity()->GetComponent<engine::Tooltip>(); tip && tip->isShowing()) showing = true;
    tipHint->entity()->SetActive(!showing);
}

void PauseController::OpenSettings() {
    if (audioManager) audioManager->SoundUIPlay(0);
    if (engine::Entity* e = settingsPanel.get()) e->SetActive(true);
}

void PauseController::CloseSettings() {
    if (audioManager) audioManager->SoundUIPlay(0);
    if (engine::Entity* e = settingsPanel.get()) e->SetActive(false);
    // The pause's own toggles show what the panel may have changed.
    const bool musicOn = DataGame::MusicData() == 1, soundOn = DataGame::SoundData() == 1;
    if (musicToggle) musicToggle->SetSprite(musicOn ? On : Off);
    if (soundToggle) soundToggle->SetSprite(soundOn ? On : Off);
}

void PauseController::AskLeave() {
    if (audioManager) audioManager->SoundUIPlay(0);
    if (engine::Entity* e = confirmPanel.get()) e->SetActive(true);
}

void PauseController::CancelLeave() {
    if (audioManager) audioManager->SoundUIPlay(0);
    if (engine::Entity* e = confirmPanel.get()) e->SetActive(false);
}

void PauseController::LeaveRun() {
    UIController* ui = UIController::Instance;
    // Once the way home has begun, another tap must not start it or the experience bar check
    // again.
    if (!ui || ui->returningHome()) return;
    engine::Debug::Log("Pause: leaving the run");
    ui->ReturnHome();
    if (LevelSystem::Instance) LevelSystem::Instance->CheckEXPBarRestart();
}

void PauseController::ScaleFrame(float to) {
    engine::Entity* frame = PausePanelRect.get();
    if (!frame) return;
    // Opening and closing tween the same scale; without this a quick close and reopen would leave
    // two tweens pulling it towards 0 and 1.
    engine::TweenManager::Of(*frame->scene()).KillTarget(frame);
    engine::TweenScale(frame->transform(), to, kPopTime)->SetEase(ease)->SetUpdate(true);
}

void PauseController::ReadPerks() {
    // The run controller's record comes first and the hub's is the fallback. With neither, idPerks
    // keeps what it held before.
    if (gameController && gameController->gameManager && gameController->gameManager->playerInfo)
        idPerks = gameController->gameManager->playerInfo->activePerksId;
    else if (gameManager && gameManager->playerInfo)
        idPerks = gameManager->playerInfo->activePerksId;
}

engine::Routine PauseController::SetUpSetting() {
    ScaleFrame(1);
    // A wait on game time would not end while the clock is stopped, and the settings below would
    // not be applied.
    co_await engine::WaitRealSeconds(0.01f);

    // Only a stored 1 means on; any other value shows the Off picture and mutes the channel.
    const bool musicOn = DataGame::MusicData() == 1;
    if (gameManager) gameManager->isMusic = musicOn;
    if (musicToggle) musicToggle->SetSprite(musicOn ? On : Off);
    Mute(audioManager ? audioManager->music : nullptr, !musicOn);

    const bool soundOn = DataGame::SoundData() == 1;
    if (gameManager) gameManager->isSound = soundOn;
    if (soundToggle) soundToggle->SetSprite(soundOn ? On : Off);
    Mute(audioManager ? audioManager->sound : nullptr, !soundOn);
}

void PauseController::SetActivePerk() {
    // The list is read at every opening: perks taken after the first pause must show too.
    ReadPerks();
    if (tipHint) tipHint->SetText(idPerks.empty() ? kNoPerksText : kReadPerkText);
    // Each icon carries its own perk's text. The run record's descriptions list only the unique perks
    // while the icons include the repeatable ones, so pairing them by position would shift the texts
    // and stop at the first repeatable perk.
    for (size_t i = 0; i < idPerks.size(); ++i) {
        const int id = idPerks[i];
        // Slot i belongs to the i-th perk taken. The first perk without a slot or an icon ends the
        // filling, so the ones after it are not drawn, and slots past that point stay as they
        // were.
        if (i >= perkimg.size() || !perkimg[i]) break;
        if (id < 0 || static_cast<size_t>(id) >= perkIcons.size() || !perkIcons[static_cast<size_t>(id)])
            break;
        engine::UiImage* slot = perkimg[i];
        slot->SetSprite(perkIcons[static_cast<size_t>(id)]);
        slot->entity()->SetActive(true);
        if (auto* tip = slot->entity()->GetComponent<engine::Tooltip>()) tip->SetText(IconTooltip(id));
    }
}

void PauseController::ToggleMusic() {
    // The hub's mirror decides the current state, and the stored value stands in when there is no
    // hub. Music that is on becomes off: 0 is stored, the Off picture is set and the channel is
    // muted.
    const bool on = !(gameManager ? gameManager->isMusic : DataGame::MusicData() == 1);
    DataGame::MusicData(on ? 1 : 0);
    if (gameManager) gameManager->isMusic = on;
    if (musicToggle) musicToggle->SetSprite(on ? On : Off);
    Mute(audioManager ? audioManager->music : nullptr, !on);
    engine::Debug::Log(on ? "Music: On" : "Music: Off");
}

void PauseController::ToggleSound() {
    // Follows the same steps as ToggleMusic, but on the sound setting and channel, so the two stay
    // independent.
    const bool on = !(gameManager ? gameManager->isSound : DataGame::SoundData() == 1);
    DataGame::SoundData(on ? 1 : 0);
    if (gameManager) gameManager->isSound = on;
    if (soundToggle) soundToggle->SetSprite(on ? On : Off);
    Mute(audioManager ? audioManager->sound : nullptr, !on);
    engine::Debug::Log(on ? "Sound: On" : "Sound: Off");
}
