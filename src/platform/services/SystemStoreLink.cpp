/*
 * Checks an address and, if it passes, hands it to a replaceable opener function. Open runs
 * IsSafeUrl first, so the opener sees only addresses that passed, and both a refusal and a failed
 * opening are logged and returned as false. IsSafeUrl works from the outside in: length, then each
 * byte, then scheme, authority, host and port. The later steps rely on the byte check already
 * having passed.
 */
#include "platform/services/SystemStoreLink.h"

#include <SDL.h>

#include <cctype>

#include "platform/Debug.h"

namespace engine {

namespace {
constexpr size_t kMaxLength = 2048;

bool AllowedChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case '%':
            return true;
        default:
            return false;
    }
}

// For the log: an address that was refused may hold anything.
std::string Printable(std::string_view s) {
    // Cuts the text to 200 bytes and turns each byte outside printable ASCII into '?', so line
    // breaks cannot split the log entry.
    std::string out;
    for (unsigned char c : s.substr(0, 200))
        out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    return out;
}

// The constant false lets a check store its reason and return in one statement; why may be null.
bool Reject(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}
}  // namespace

SystemStoreLink::SystemStoreLink()
    : opener_([](const char* url) {
          int rc = SDL_OpenURL(url);
          if (rc != 0) Debug::LogWarningf("SDL_OpenURL: {}", SDL_GetError());
          return rc;
      }) {}

SystemStoreLink::SystemStoreLink(Opener opener) : opener_(std::move(opener)) {}

bool SystemStoreLink::IsSafeUrl(std::string_view url, std::string* why) {
    if (url.empty()) return Reject(why, "the address is empty");
    if (url.size() > kMaxLength) return Reject(why, "the address is too long");
    for (unsigned char c : url) {
        // The two range tests come before AllowedChar, which would refuse these bytes too, so that
        // the reason given is the specific one.
        if (c < 0x20 || c == 0x7f) return Reject(why, "the address holds a control character");
        if (c >= 0x80) return Reject(why, "the address holds a non-ASCII byte (percent-encode it)");
        if (!AllowedChar(c)) return Reject(why, "the address holds a character no address may hold");
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Reject(why, "the address has no scheme");
    // The scheme is lowered in a copy, so "HTTPS" is accepted while the address itself goes on
    // unchanged.
    std::string scheme(url.substr(0, colon));
    for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (scheme != "http" && scheme != "https") return Reject(why, "only http and https addresses are opened");
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Reject(why, "the address has no host");
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // "https://store.example@evil.example" reads as one site and opens another.
    if (authority.find('@') != std::string_view::npos) return Reject(why, "the address has a user part");
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host can hold colons, so its port is looked for only after the ']'. For
    // "[a:b]:80", close is 4, host is "[a:b]", after is ":80" and port is "80".
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return Reject(why, "the address has a broken host");
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return Reject(why, "the address has a broken host");
        if (!after.empty()) port = after.substr(1);
    } else if (size_t c = authority.find(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
    }
    if (host.empty() || host == "[]") return Reject(why, "the address has no host");
    // An empty port, as in "host:", passes because the loop has nothing to test.
    for (char ch : port)
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return Reject(why, "the address has a broken port");
    return true;
}

bool SystemStoreLink::Open(std::string_view url) {
    std::string why;
    if (!IsSafeUrl(url, &why)) {
        Debug::LogWarningf("Store link refused ({}): \"{}\"", why, Printable(url));
        return false;
    }
    // A string_view need not end in a null byte, which the opener's C string does. An embedded
    // null cannot cut the copy short, as IsSafeUrl refuses control characters.
    std::string copy(url);
    if (opener_(copy.c_str()) != 0) {
        Debug::LogWarningf("Store link: the system could not open {}", copy);
        return false;
    }
    return true;
}

}  // namespace engine
