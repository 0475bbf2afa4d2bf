/*
 * Loops while enabled: hold until the game is being played, set the facing, wait timeShot, wind
 * up, launch the centre shot and two bent side shots, return to the default animation and wait
 * timeShot again. With the default of 3 a cycle therefore takes at least 6.3 s.
 */
#include "enemies/shooters/ThreeWayWaveShot.h"

#include "enemies/shooters/EnemyShotKit.h"
#include "enemies/shooters/ShooterParts.h"

namespace kit = EnemyShotKit;

void ThreeWayWaveShot::OnEnable() {
    if (started_) waveShotCo = StartRoutine(StartWaveShot());
}

void ThreeWayWaveShot::Start() {
    ShooterParts::FindCommon(*this);
    ShooterParts::FindAudio(*this);
    started_ = true;
    waveShotCo = StartRoutine(StartWaveShot());
}

void ThreeWayWaveShot::OnDisable() {
    StopRoutine(waveShotCo);
}

bool ThreeWayWaveShot::HasBends() {
    if (posx.size() >= 2 && posy.size() >= 2) return true;
    if (!warnedBends_)
        engine::Debug::LogErrorf("{}: the side shots need two bends in posx and posy, found {} and {}",
                                 engine::DescribeComponent(this), posx.size(), posy.size());
    warnedBends_ = true;
    return false;
}

engine::Routine ThreeWayWaveShot::StartWaveShot() {
    for (;;) {
        while (!kit::IsPlaying(gameManager)) co_await engine::NextFrame();
        // The facing is set before the wait, so an aimed wave goes to where the character stood
        // timeShot plus the wind-up earlier.
        if (targetPlayer)
            kit::PointAt(*transform(), player);
        else
            transform()->SetEulerAngles({0, 0, kFixedAngle});
        co_await engine::WaitSeconds(timeShot);
        kit::PlayShotSound(audioManager);
        engine::TrackEntryPtr windUp = kit::PlayOnce(skeletonAnimation, state1.c_str());
        co_await engine::WaitSeconds(kWindUp);
        const engine::Vector3 at = transform()->position();
        const engine::Quaternion rot = transform()->rotation();
        kit::Straight(kit::Launch(bullet, at, rot, enemy));
        // Without two bends in each list only the centre shot flies; the error is logged once, not
        // every cycle.
        if (HasBends()) {
            // Side shots start half a unit to either side and half a unit up in world axes: from
            // (4, 1) they leave (4.5, 1.5) and (3.5, 1.5).
            kit::Custom(kit::Launch(bullet, at + engine::Vector3(kSideOffset, kSideOffset, 0), rot, enemy),
                        posx[0], posy[0]);
            kit::Custom(kit::Launch(bullet, at + engine::Vector3(-kSideOffset, kSideOffset, 0), rot, enemy),
                        posx[1], posy[1]);
        }
        co_await engine::WaitForTrackComplete(windUp);
        if (skeletonAnimation && skeletonAnimation->valid())
            skeletonAnimation->SetAnimation(0, statedefault, true);
        co_await engine::WaitSeconds(timeShot);
    }
}
