/*
 * Tweens the box from whatever scale it was built with up to full size in Start; closing plays a
 * UI sound and deactivates the whole entity.
 */
#include "menu/PopUpCheckShardControl.h"

#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "services/AudioManager.h"

void PopUpCheckShardControl::Start() {
    if (engine::RectTransform* rt = popRect.get())
        engine::TweenScale(*rt->transform(), 1.0f, kPopTime)->SetEase(engine::Ease::OutElastic);
}

void PopUpCheckShardControl::closePop() {
    if (AudioManager* am = AudioManager::Instance) am->SoundUIPlay(0);
    entity()->SetActive(false);
}
