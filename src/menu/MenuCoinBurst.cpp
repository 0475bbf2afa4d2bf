#include "menu/MenuCoinBurst.h"

#include "menu/CoinFly.h"
#include "menu/MenuArt.h"
#include "menu/MenuController.h"
#include "platform/Entity.h"
#include "platform/ObjectPool.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTweens.h"

namespace {

// Where the burst pops (the middle of the screen) and where it ends (the coin counter's icon), on the
// menu's root layer, the layer the coins fly on.
constexpr engine::Vector2 kBurstFrom{0, 0};
constexpr engine::Vector2 kCounterIcon{-540, 466};

// Hands the burst's coins back once they have arrived and removes the burst.
class CoinBurstEnd : public engine::Component {
public:
    void Start() override { StartRoutine(End()); }

private:
    engine::Routine End() {
        co_await engine::WaitSeconds(kCoinBurstSeconds);
        if (CoinFly* fly = entity()->GetComponent<CoinFly>())
            for (engine::EntityRef& coin : fly->coinEach)
                if (engine::Entity* c = coin.get()) engine::PoolGiveBack(c);
        engine::Destroy(entity());
    }
};

void RegisterCoinTemplate() {
    if (engine::Resources::FindTemplate(kCoinFlyCoinTemplate)) return;
    engine::Resources::RegisterTemplate(kCoinFlyCoinTemplate, [](engine::Entity& e) {
        auto* rt = e.AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({72, 72});
        auto* img = e.AddComponent<engine::UiImage>();
        img->SetSprite(MenuArt::CoinIcon());
        img->raycastTarget = false;  // flying coins never take a tap meant for the menu
    });
}

}  // namespace

void BuildCoinBurst(engine::Entity* root, MenuController* ctl) {
    RegisterCoinTemplate();
    auto* from = engine::CreateUiElement(root, "CoinFlyStart", kBurstFrom, {10, 10})->GetComponent<engine::RectTransform>();
    auto* to = engine::CreateUiElement(root, "CoinFlyEnd", kCounterIcon, {10, 10})->GetComponent<engine::RectTransform>();
    ctl->coinBurst = [rootRef = root->ref(), fromRef = engine::ComponentRef<engine::RectTransform>(from),
                      toRef = engine::ComponentRef<engine::RectTransform>(to)] {
        engine::Entity* layer = rootRef.get();
        if (!layer) return;
        engine::Entity* e = engine::CreateUiElement(layer, "CoinFly", {}, {10, 10});
        auto* fly = e->AddComponent<CoinFly>();
        fly->coinTemplate = engine::Resources::FindTemplate(kCoinFlyCoinTemplate);
        fly->startPos = fromRef;
        fly->endPos = toRef;
        e->AddComponent<CoinBurstEnd>();
    };
}
