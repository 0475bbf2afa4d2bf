/*
 * Checks the game's sounds without playing them: the short effect clips, the music recipes, and
 * the clips rendered from those recipes. Effects are judged by length, peak and distinctness;
 * recipes by key, length, peak and tempo before anything is rendered. The later tests compare
 * rendered samples: copies of a LazyClip must share one render, and a streamed loop must match the
 * same recipe rendered whole. The effect and menu seam tests read the shared set from
 * GameSounds::Get(), while the others ask GameSounds for recipes directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"
#include "services/GameSounds.h"

using engine::AudioClipPtr;
using engine::MusicRecipe;

namespace {

TEST(AudioSoundSetTest, EffectTablesHoldWhatTheCallersIndexShortAndBelowFullScale) {
    const GameSoundSet& set = GameSounds::Get();
    // The limits of one table. minSize is a lower bound, so adding clips passes while dropping
    // below an index the callers use fails.
    struct Table {
        const char* name;
        const std::vector<AudioClipPtr>& clips;
        size_t minSize;
        float maxSeconds;
    };
    const Table tables[] = {
        {"soundEffects", set.soundEffects, 7, 0.5f}, {"soundUI", set.soundUI, 4, 0.5f},
        {"footSteps", set.footSteps, 2, 0.2f},       {"coinsSound", set.coinsSound, 2, 0.3f},
        {"gunSound", set.gunSound, 3, 0.3f},         {"winLoseSound", set.winLoseSound, 2, 2.5f},
    };
    std::vector<AudioClipPtr> all;
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        EXPECT_GE(t.clips.size(), t.minSize);
        for (const AudioClipPtr& c : t.clips) {
            // Stops the test on a null clip, because the checks below dereference it.
            ASSERT_TRUE(c);
            EXPECT_GT(c->length(), 0.01f) << c->name();
            EXPECT_LT(c->length(), t.maxSeconds) << c->name();
            EXPECT_GT(c->Peak(), 0.1f) << c->name();
            EXPECT_LE(c->Peak(), 0.8f) << c->name();
            all.push_back(c);
        }
    }
    // Footsteps and coins are quieter than shots.
    for (const auto& step : set.footSteps) EXPECT_LT(step->Peak(), set.gunSound[0]->Peak());
    // The first gun clip is the yardstick, and the comparison is strict: a coin exactly as loud as
    // it fails.
    for (const auto& coin : set.coinsSound) EXPECT_LT(coin->Peak(), set.gunSound[0]->Peak());
    // Every clip sounds different from every other.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_NE(all[i]->samples(), all[j]->samples()) << all[i]->name() << " and " << all[j]->name();
}

// Reduces a note to its place in the octave, with C as 0: 69 % 12 is 9, an A, and passes, while 70
// gives 10 and fails. C++ keeps the sign of the remainder, so -3 gives -3 and is refused although
// it would also be an A.
bool InAMinor(int note) {
    const int pc = note % 12;  // A B C D E F G
    return pc == 9 || pc == 11 || pc == 0 || pc == 2 || pc == 4 || pc == 5 || pc == 7;
}

TEST(AudioSoundSetTest, MusicLoopsStayInAMinorAndInLength) {
    // The menu piece has to stay first, since its tempo is read back as pieces[0] below.
    std::vector<MusicRecipe> pieces = {GameSounds::MainMenuMusic(), GameSounds::LevelSelectMusic()};
    for (int id = 0; id < GameSounds::kIngameMusicCount; ++id) pieces.push_back(GameSounds::IngameMusic(id));
    for (const MusicRecipe& r : pieces) {
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.length(), 30.0f);
        EXPECT_LE(r.length(), 90.0f);
        EXPECT_LE(r.peak, GameSounds::kMusicPeak);
        for (const auto& track : r.tracks) {
            // Drums are left out by exact track name. A drum track under another name would have
            // its notes judged as pitches.
            if (track.name == "kick" || track.name == "snare" || track.name == "hat") continue;
            std::vector<engine::PatternSlot> slots = track.order;
            // A track without an order is checked as if each pattern played once, untransposed.
            // Without these slots the loop below would run zero times and pass its notes unread.
            if (slots.empty())
                for (size_t i = 0; i < track.patterns.size(); ++i) slots.push_back({static_cast<int>(i), 0});
            // The pitch after transposing is what counts: note 60 moved up 2 is 62, a D, and
            // passes; moved up 1 it is 61, outside the key.
            for (const auto& slot : slots)
                for (const auto& n : track.patterns[slot.pattern].notes)
                    EXPECT_TRUE(InAMinor(n.note + slot.transpose)) << track.name << " note " << n.note;
        }
    }
    // The menu is the calmest, the boss maps the fastest.
    const float menuBpm = pieces[0].bpm;
    const float bossBpm = GameSounds::IngameMusic(GameSounds::kBossTheme).bpm;
    // The boss theme's id must lie outside this range, or its tempo would be compared with itself
    // and fail the strict test.
    for (int id = 0; id < GameSounds::kWaveThemes; ++id) {
        EXPECT_LT(menuBpm, GameSounds::IngameMusic(id).bpm) << id;
        EXPECT_GT(bossBpm, GameSounds::IngameMusic(id).bpm) << id;
    }
    EXPECT_THROW(GameSounds::IngameMusic(GameSounds::kIngameMusicCount), std::out_of_range);
}

TEST(AudioSoundSetTest, MusicRendersOnFirstUseOnceForEveryCopy) {
    int renders = 0;
    const LazyClip lazy([&] {
        ++renders;
        return engine::AudioClip::FromFloat("tone", std::vector<float>(441, 0.5f), 1);
    });
    // Copied before the first render, so the copy can only get the clip through state it shares
    // with the original. Separate renders would give two pointers and a count of 2.
    const LazyClip copy = lazy;
    EXPECT_FALSE(copy.rendered());
    EXPECT_EQ(copy.get(), lazy.get());
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(lazy.rendered());
    EXPECT_FALSE(LazyClip().get());

    // A real loop: the seam from its end back to its start jumps no more than the music itself does.
    const AudioClipPtr& menu = GameSounds::Get().mainMenuBGM.get();
    ASSERT_TRUE(menu && menu->streamed());
    std::vector<float> s(menu->frames());
    menu->source()->Open()->Read(s.data(), s.size());
    float maxStep = 0;
    // Finds the largest jump between neighbouring samples. If that is 0.1, an end at 0.05 and a
    // start at -0.02 differ by 0.07 and the seam passes.
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
    EXPECT_LE(menu->Peak(), GameSounds::kMusicPeak + 1e-4f);
}

// Every loop of the game streams exactly the samples of its whole render, the loop point included.
TEST(AudioSoundSetTest, GameLoopsStreamTheirWholeRender) {
    std::vector<MusicRecipe> loops{GameSounds::MainMenuMusic(), GameSounds::LevelSelectMusic()};
    for (int id = 0; id < GameSounds::kIngameMusicCount; ++id) loops.push_back(GameSounds::IngameMusic(id));
    for (const MusicRecipe& r : loops) {
        const AudioClipPtr whole = engine::Synth::Music(r), streamed = engine::Synth::MusicStream(r);
        ASSERT_EQ(streamed->frames(), whole->frames()) << r.name;
        // Longer than the loop by kSampleRate frames, so the reading runs past the end and the
        // join is compared too.
        std::vector<float> got(whole->frames() + engine::AudioClip::kSampleRate);
        auto in = streamed->source()->Open();
        // Reads in blocks of 4410 so that the stream has to carry its position from call to call;
        // the last block is cut to what is left.
        for (size_t at = 0; at < got.size(); at += 4410)
            in->Read(got.data() + at, std::min<size_t>(4410, got.size() - at));
        size_t bad = 0;
        // The modulo maps frames past the end back to the start of the whole render. bad holds the
        // index plus one, so 0 can mean no difference: a mismatch at frame 0 stores 1 and is
        // reported as 0.
        for (size_t i = 0; i < got.size() && !bad; ++i)
            if (got[i] != whole->samples()[i % whole->frames()]) bad = i + 1;
        EXPECT_EQ(bad, 0u) << r.name << ": first differing frame " << bad - 1;
    }
}

}  // namespace
