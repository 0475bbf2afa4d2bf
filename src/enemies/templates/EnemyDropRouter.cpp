/*
 * Forwards a spawner's item flags and shard drop to the Enemy, looked up on first use and then
 * kept; while there is none, the calls do nothing.
 */
#include "enemies/templates/EnemyDropRouter.h"

#include "enemies/core/Enemy.h"
#include "enemies/templates/EnemyTemplates.h"
#include "platform/Entity.h"
#include "platform/Resources.h"

Enemy* EnemyDropRouter::Target() {
    if (!enemy) enemy = entity()->GetComponent<Enemy>();
    return enemy;
}

void EnemyDropRouter::SetItemFlags(bool haveItem, bool isSecondItem) {
    if (Enemy* e = Target()) e->SetItemFlags(haveItem, isSecondItem);
}

void EnemyDropRouter::SetItemDrop(TypeShardsDrop kind, const engine::EntityTemplate* drops) {
    // When the kind has no registered pick-up either, the caller's template goes on unchanged,
    // null included.
    if (!drops || drops->path == EnemyTemplates::kShard)
        if (const engine::EntityTemplate* own = engine::Resources::FindTemplate(EnemyTemplates::ShardTemplate(kind)))
            drops = own;
    if (Enemy* e = Target()) e->SetItemDrop(kind, drops);
}
