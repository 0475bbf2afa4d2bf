#pragma once
// Logs where the entity with a tag is, a few times a second: tests that drive the game from outside
// (the browser test) read the character's moves from the log.
#include <string>

#include "platform/App.h"

namespace engine {

class PositionTrace : public AppModule {
public:
    PositionTrace(std::string tag, float periodSeconds) : tag_(std::move(tag)), period_(periodSeconds) {}
    void EndFrame() override;

private:
    std::string tag_;
    float period_;
    float next_ = 0;
};

}  // namespace engine
