#pragma once
// Opens an address with the system browser (SDL_OpenURL, which hands it to the desktop's opener as one
// argument, no shell). Only well-formed http / https addresses are passed on.
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/IStoreLink.h"

namespace engine {

class SystemStoreLink final : public IStoreLink {
public:
    // What actually opens the address; SDL_OpenURL unless a test gives another. Returns 0 on success.
    using Opener = std::function<int(const char* url)>;

    SystemStoreLink();
    explicit SystemStoreLink(Opener opener);

    bool Open(std::string_view url) override;

    // An absolute http(s) address with a host, no user part, at most 2048 characters, made only of the
    // characters an address may hold (letters, digits, -._~:/?#[]@!$&'()*+,;=%), so no spaces,
    // quotes, control characters or raw non-ASCII bytes. why says what is wrong.
    static bool IsSafeUrl(std::string_view url, std::string* why = nullptr);

private:
    Opener opener_;
};

}  // namespace engine
