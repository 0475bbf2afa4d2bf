#pragma once
// A skeletal puppet on a canvas (an animated button, a reward badge): the same player as the world
// puppet, drawn in the element's frame among the other screen graphics. Its colour and alpha are the
// graphic's (UI fades and canvas groups apply); hits use the element's rectangle.
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/SkeletonPlayer.h"
#include "platform/ui/Graphic.h"

namespace engine {

class SkeletonGraphic final : public Graphic {
public:
    SkeletonGraphic() = default;
    explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data) { player_.SetData(std::move(data)); }

    std::string initialAnimation;
    bool initialLoop = true;
    float timeScale = 1;
    bool unscaledTime = false;
    // Canvas units per skeleton unit.
    float scale = 100;

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return player_.valid(); }
    Skeleton* skeleton() { return player_.skeleton(); }
    AnimationState* state() { return player_.state(); }

    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop) {
        return player_.SetAnimation(track, name, loop, this);
    }
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay = 0) {
        return player_.AddAnimation(track, name, loop, delay, this);
    }
    void ClearTrack(int track) { player_.ClearTrack(track); }
    TrackEntry* GetCurrent(int track) const { return player_.GetCurrent(track); }

    void SetMaterialColor(std::string_view name, const Color& c) { player_.material().SetColor(name, c); }
    void SetMaterialFloat(std::string_view name, float v) { player_.material().SetFloat(name, v); }

    SkeletonPlayer& player() { return player_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override { player_.Abandon(); }
    void Draw(UiDrawContext& ctx, float groupAlpha) override;

private:
    SkeletonPlayer player_;
};

}  // namespace engine
