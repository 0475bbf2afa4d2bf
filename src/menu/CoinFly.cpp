/*
 * Takes coins from the pool one by one, scatters them around the layer's anchor, pauses, then
 * sends them to endPos at staggered times. The coinEach list carries the coins from the first loop
 * to the second.
 */
#include "menu/CoinFly.h"

#include "menu/MenuController.h"
#include "platform/ObjectPool.h"
#include "platform/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

void CoinFly::Start() {
    StartFlying();
}

void CoinFly::StartFlying() {
    StartRoutine(FlyingDelay());
}

engine::Transform* CoinFly::Layer() const {
    if (MenuController::Instance && MenuController::Instance->parent)
        return MenuController::Instance->parent->transform();
    if (coinLayer) return coinLayer->transform();
    return startPos ? startPos->transform()->parent() : nullptr;
}

// With the defaults, nine pops take 0.9 s and the hold 0.6 s; the ninth flight starts 0.8 s later
// and lands about 2.6 s after the start.
engine::Routine CoinFly::FlyingDelay() {
    for (int i = 0; i < coinNumber; ++i) {
        engine::Entity* coin = engine::PoolTake(coinTemplate, {}, {}, Layer());
        if (coin) {
            coinEach.push_back(coin->ref());
            if (auto* rt = coin->GetComponent<engine::RectTransform>()) {
                if (startPos) rt->SetAnchoredPosition(startPos->anchoredPosition());
                // An absolute spot around the layer's anchor, not an offset from the start.
                const engine::Vector2 to{engine::Random::Range(-randomRange, randomRange),
                                         engine::Random::Range(-randomRange, randomRange)};
                engine::TweenAnchorPos(*rt, to, kBurstSeconds);
            }
        }
        co_await engine::WaitSeconds(kBurstSeconds);
    }
    co_await engine::WaitSeconds(kHoldSeconds);
    // Walks the whole list, so a second burst of nine can send up to 18 coins. An entry whose coin
    // is gone still costs its interval.
    for (size_t i = 0; i < coinEach.size(); ++i) {
        if (engine::Entity* coin = coinEach[i].get())
            if (auto* rt = coin->GetComponent<engine::RectTransform>())
                if (endPos) engine::TweenAnchorPos(*rt, endPos->anchoredPosition(), kFlySeconds);
        co_await engine::WaitSeconds(kFlyInterval);
    }
}
