#pragma once
// The inventory panel of the menu: the weapons and armours the player owns and the shard stacks of those
// still to be made. An owned entry opens the item's detail view (equip, or level up for coins); a shard
// entry opens the combine view, which turns enough shards into the item. The records are edited in place
// in the hub's weapon data and every change is saved through SaveWeaponData.
//
// The list is built the first time the panel shows in a menu scene; items combined later are added at its
// top. Entries listed at the first frame and entries added by a combine behave a little differently (the
// two variants below): sounds, the wording of the stat lines, and whether viewing a weapon selects it.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {
class Button;
class RectTransform;
class Transform;
class UiImage;
class UiText;
struct EntityTemplate;
struct Sprite;
}  // namespace engine
class ArmorInfo;
class AudioManager;
class ButtonGun;
class GameManager;
class MenuController;
class WeaponInfo;

class InventoryController : public engine::Component {
public:
    enum class Variant { SetUp, Combined };

    static constexpr int kUpgradePrice = 3000;
    static constexpr float kGrowthPercent = 10;
    // What every shot adds to the gun's bonus on a run's first map (the run controller adds the same).
    static constexpr float kShotBase = 100;
    static constexpr const char* kEntryTemplate = "Menu/InventoryEntry";
    static constexpr const char* kShardTemplate = "Menu/InventoryShardEntry";
    // Where the sliding parts sit, shown and hidden (anchored positions, canvas units).
    static constexpr engine::Vector2 kCircleShown{-560, -456}, kCircleHidden{2100, -456};
    static constexpr engine::Vector2 kHolderShown{0, 0}, kHolderHidden{2500, 0};
    static constexpr engine::Vector2 kBackShown{10, 50}, kBackHidden{-800, -8};
    // The list grid.
    static constexpr int kColumns = 4;
    static constexpr engine::Vector2 kCell{196, 230};
    // The largest picture an entry shows (before the entry's own 0.62 scale).
    static constexpr engine::Vector2 kEntryPicture{220, 130};

    GameManager* gameManager = nullptr;
    MenuController* menuController = nullptr;
    AudioManager* audioManager = nullptr;
    engine::ComponentRef<engine::RectTransform> rect;
    std::vector<ButtonGun*> buttonGuns;
    engine::EntityRef PanelCombine;
    engine::ComponentRef<engine::UiImage> previewGun, previewCombine;
    engine::ComponentRef<engine::UiText> name, nameCombine;
    engine::ComponentRef<engine::UiText> dam;
    engine::ComponentRef<engine::UiText> damCombine;
    engine::ComponentRef<engine::UiText> maxShardTxt;
    engine::ComponentRef<engine::UiText> HPDisplay, DmgDisplay;
    engine::ComponentRef<engine::UiText> levelWeapon;
    engine::ComponentRef<engine::UiText> nextLevel;  // what the level-up buys
    engine::ComponentRef<engine::Button> equipBtn, upgradeBtn, combineBtn;
    engine::ComponentRef<engine::UiImage> MainGunImg, MainArmorImg;
    engine::ComponentRef<engine::RectTransform> contentHolder;
    std::vector<WeaponInfo>* weaponInfos = nullptr;  // the hub's lists themselves, set at the first frame
    std::vector<ArmorInfo>* armorInfos = nullptr;
    engine::Ease ease = engine::Ease::OutBack, ease2 = engine::Ease::InBack;
    engine::ComponentRef<engine::UiImage> BGImg;
    engine::ComponentRef<engine::RectTransform> HolderRect, backBtn, circle;
    const engine::EntityTemplate* btnTemplate = nullptr;
    const engine::EntityTemplate* btnShards = nullptr;
    engine::EntityRef up1;

    void CloseInventory();
    void CombineSuccessWeaponInfo(int j);
    void CombineSuccessArmorInfo(int j);
    void Equip() {}

    // What the entries and the view buttons run; j is the item's index, i a shard record's.
    void OpenWeaponDetail(int j, Variant v);
    void OpenArmorDetail(int j, Variant v);
    void EquipWeapon(int j, Variant v);
    void EquipArmor(int j);
    void UpgradeWeapon(int j, Variant v);
    void UpgradeArmor(int j, Variant v);
    void OpenWeaponCombine(int i);
    void OpenArmorCombine(int i);
    void CombineWeapon(int i);
    void CombineArmor(int i);

    // The entry listing shard record i (nullptr when none is shown).
    engine::Entity* GunShardEntry(int i) const;
    engine::Entity* ArmorShardEntry(int i) const;

    // What a shot of gun j does when a run starts: the bonus plus the shot's base, raised by the
    // character's damage upgrade, as the run computes it. The detail view and the summary both show it.
    float ShotDamage(int j) const;
    // The health a run starts with in armour j (the record's health raised by the health upgrade, plus
    // the armour's bonus).
    float StartHealth(int j) const;

    // Texts.
    static std::string LevelLine(int level, const char* gap);
    static std::string Decimal(float v);
    static std::string Decimal2(float v);  // rounded to 2 decimals
    std::string DamageLine(int j) const;
    static std::string HealthLine(const ArmorInfo& a);
    std::string NextWeaponLine(const WeaponInfo& w) const;
    static std::string NextArmorLine(const ArmorInfo& a);
    static constexpr const char* kSummaryGap = "     <sprite=0>Level ";
    static constexpr const char* kSetUpGap = "   <sprite=0>Level ";
    static constexpr const char* kCombinedGap = "    <sprite=0>Level ";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine OpenAnim();
    engine::Routine CloseAnim();
    void OnCloseInventory();

    void BuildList();
    ButtonGun* AddEntry(const engine::EntityTemplate* tpl, const engine::Sprite& picture, const std::string& label,
                        bool nativeSize);
    void Relayout();
    void RemoveViewActions();
    void SetViewActions(std::function<void()> equip, std::function<void()> upgrade);
    void ShowDetail(const engine::Sprite& picture, float scale);
    void SetSummaryGun(int j);
    void SetSummaryArmor(int j);
    void RefreshDamage(Variant v);
    void RefreshHealth(Variant v);
    bool PayUpgrade();
    void Sound(int id) const;
    void Combine(int i, bool gun);

    engine::Sprite GunSprite(int j) const;
    engine::Sprite ArmorSprite(int j) const;
    static void SetText(const engine::ComponentRef<engine::UiText>& t, std::string s);
    static void Show(const engine::EntityRef& e, bool on);

    std::vector<engine::EntityRef> gunShardEntries_, armorShardEntries_;
};
