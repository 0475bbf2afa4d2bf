#pragma once
// Entities handed out from templates and taken back. Creation and first frame run once per entity;
// every take runs the activation step, every give back the deactivation step.
#include <unordered_map>
#include <vector>

#include "platform/Resources.h"
#include "platform/Scene.h"

namespace engine {

class ObjectPool final : public SceneService {
public:
    explicit ObjectPool(Scene& scene) : scene_(scene) {}
    int order() const override { return 40; }
    void OnUpdate() override;
    void OnEntityDestroyed(Entity* e) override;

    // Reuses an inactive copy given back earlier, or makes a new one.
    Entity* Take(const EntityTemplate* tpl, Vector3 position = {}, Quaternion rotation = {},
                 Transform* parent = nullptr);
    Entity* Take(const std::string& templatePath, Vector3 position = {}, Quaternion rotation = {},
                 Transform* parent = nullptr);
    // After delay seconds of scaled time (0: at once) the entity is deactivated and kept for a later take.
    // A second give back before the first is due keeps the earlier time.
    void GiveBack(Entity* e, float delay = 0);
    bool IsPooled(const Entity* e) const;
    size_t FreeCount(const EntityTemplate* tpl) const;
    size_t CreatedCount(const EntityTemplate* tpl) const;

    static ObjectPool& Of(Scene& s) { return s.Service<ObjectPool>(); }

private:
    struct Entry {
        const EntityTemplate* tpl;
        bool free;
        bool pendingReturn;
        float returnAt;
    };
    void ReturnNow(Entity* e, Entry& entry);

    Scene& scene_;
    std::unordered_map<uint64_t, Entry> entries_;  // by entity id
    std::unordered_map<const EntityTemplate*, std::vector<EntityRef>> free_;
    std::vector<EntityRef> pending_;
};

// Shorthands on the active scene's pool.
Entity* PoolTake(const EntityTemplate* tpl, Vector3 position = {}, Quaternion rotation = {},
                 Transform* parent = nullptr);
void PoolGiveBack(Entity* e, float delay = 0);

}  // namespace engine
