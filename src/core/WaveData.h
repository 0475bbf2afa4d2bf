#pragma once
// The wave table: one entry per wave, read only. Field order is the JSON key order.
#include <vector>

#include "core/RecordJson.h"
#include "platform/Math.h"

class WaveInfo {
public:
    std::vector<float> ExpToPassLv;          // by experience level id
    std::vector<float> ExpInLv;              // by map; its length is the wave's map count
    std::vector<engine::Vector3> playerPos;  // by map
    std::vector<int> EnemyAmount;            // by map
    std::vector<int> imgType;                // by map: the shard kind (TypeShardsDrop) shown for it
    int goldEarn = 0;                        // coins counted at every gate passage of the wave

    template <typename V>
    void Visit(V& v) {
        v("ExpToPassLv", ExpToPassLv);
        v("ExpInLv", ExpInLv);
        v("playerPos", playerPos);
        v("EnemyAmount", EnemyAmount);
        v("imgType", imgType);
        v("goldEarn", goldEarn);
    }
};

class WaveData {
public:
    std::vector<WaveInfo> waveInfos;  // by wave id

    template <typename V>
    void Visit(V& v) {
        v("waveInfos", waveInfos);
    }
};
