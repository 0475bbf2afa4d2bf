/*
 * Gives each ad format a fixed lowercase name, and "?" for a value outside the enum.
 */
#include "platform/services/IAdPlayer.h"

namespace engine {

const char* ToString(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    return "?";
}

}  // namespace engine
