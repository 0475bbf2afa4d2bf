#pragma once
// One entry of the inventory list: an owned weapon or armour, or a stack of shards of an item not yet
// made. The panel fills the picture and texts and binds the click.
#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine
class GameManager;
class MenuController;
class WeaponInfo;
class ArmorInfo;

class ButtonGun : public engine::Component {
public:
    GameManager* gameManager = nullptr;        // cached at creation
    MenuController* menuController = nullptr;  // cached at creation
    WeaponInfo* weapon = nullptr;              // weapon entries only
    ArmorInfo* armor = nullptr;                // never set: armour entries are known by their index
    engine::Button* button = nullptr;          // its own button, fetched at creation
    engine::ComponentRef<engine::UiImage> displayImg;
    engine::ComponentRef<engine::UiText> name;
    engine::ComponentRef<engine::UiText> shardAmountTxt;  // shard entries only

    void Awake() override;
};
