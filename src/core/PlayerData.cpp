/*
 * Takes the smallest of seven list sizes, so one empty list gives 0.
 */
#include "core/PlayerData.h"

#include <algorithm>

size_t Rewards::WavesCovered() const {
    return std::min({isRecieved.size(), DescriptionsRewards.size(), amountMissions.size(),
                     maxAmountMissions.size(), coins.size(), crystals.size(), energies.size()});
}
