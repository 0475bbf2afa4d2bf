#pragma once
// Opens a web or store address outside the game (the rate-the-game button).
#include <string_view>

namespace engine {

class IStoreLink {
public:
    virtual ~IStoreLink() = default;
    // False when the address was refused or could not be opened.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace engine
