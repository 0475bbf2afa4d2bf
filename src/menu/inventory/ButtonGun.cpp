/*
 * Looks up the shared managers and the entry's own button once, when the entry is created.
 */
#include "menu/inventory/ButtonGun.h"

#include "core/GameManager.h"
#include "menu/MenuController.h"
#include "platform/Entity.h"
#include "platform/ui/Button.h"

void ButtonGun::Awake() {
    gameManager = GameManager::Instance;
    menuController = MenuController::Instance;
    button = entity()->GetComponent<engine::Button>();
}
