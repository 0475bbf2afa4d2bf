/*
 * Drives LocalAdPlayer with chosen frame times and checks which callbacks arrive and in what
 * order. Load, Show, Tap and Close act on the player, but their callbacks are delivered by a later
 * Update, so events are compared after one has run. Recorder writes each callback down as text,
 * and Take empties its list so that a comparison covers only what came since the previous one. In
 * the fixture, Start brings up an initialised player and Run moves time forward in small frames;
 * Update(0) delivers what is waiting without moving time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/services/LocalAdPlayer.h"

namespace {
using engine::AdFormat;
using engine::LocalAdPlayer;
using engine::LocalAdSettings;

// Records every callback as "event:format" in delivery order.
struct Recorder {
    std::vector<std::string> events;
    // Holds the latest failure only, and Take does not reset it.
    int lastErrorCode = 0;
    // A running sum over all rewards, so a reward paid twice would show.
    int rewardAmount = 0;

    // Registers a full set of callbacks for each format. They hold a pointer to this recorder, so
    // it must stay alive and in place while the player can still call them.
    void Attach(engine::IAdPlayer& p) {
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
            engine::AdCallbacks cb;
            cb.loaded = [this](const engine::AdInfo& i) { Add("loaded", i.format); };
            cb.loadFailed = [this](AdFormat fmt, const engine::AdError& e) {
                lastErrorCode = e.code;
                Add("loadFailed", fmt);
            };
            cb.displayed = [this](const engine::AdInfo& i) { Add("displayed", i.format); };
            cb.displayFailed = [this](const engine::AdInfo& i, const engine::AdError& e) {
                lastErrorCode = e.code;
                Add("displayFailed", i.format);
            };
            cb.clicked = [this](const engine::AdInfo& i) { Add("clicked", i.format); };
            cb.hidden = [this](const engine::AdInfo& i) { Add("hidden", i.format); };
            cb.rewardReceived = [this](const engine::AdInfo& i, const engine::AdReward& r) {
                rewardAmount += r.amount;
                Add("reward", i.format);
            };
            cb.revenuePaid = [this](const engine::AdInfo& i) { Add("revenue", i.format); };
            p.SetCallbacks(f, cb);
        }
    }
    void Add(const char* what, AdFormat f) {
        events.push_back(std::string(what) + ":" + engine::ToString(f));
    }
    // Returns the events so far and leaves an empty list behind.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

class LocalAdPlayerTest : public ::testing::Test {
protected:
    // An initialised player with the recorder attached and the given format loaded.
    void Start(LocalAdSettings s, std::initializer_list<AdFormat> load = {}) {
        player = std::make_unique<LocalAdPlayer>(s);
        rec.Attach(*player);
        bool initialised = false;
        player->Initialize([&] { initialised = true; });
        // Completion is reported from Update too, never from inside Initialize.
        EXPECT_FALSE(initialised);
        player->Update(0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(initialised);
        for (AdFormat f : load) player->Load(f);
        // All requested formats load side by side, so a single load delay covers them.
        if (load.size()) Run(s.loadSeconds);
        // Drops the "loaded" events so that tests begin with an empty list.
        rec.Take();
    }
    // Advances in frames of 1/60 s.
    void Run(float seconds) {
        // Rounds up to whole frames. The small subtraction stops float error from adding one: 0.2
        // * 60 may come out just above 12, and must still give 12 frames, not 13.
        const int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-3f));
        for (int i = 0; i < frames; ++i) player->Update(1.0f / 60);
    }
    std::unique_ptr<LocalAdPlayer> player;
    Recorder rec;
};

TEST_F(LocalAdPlayerTest, ReadyAfterTheLoadDelay) {
    LocalAdSettings s;
    s.loadSeconds = 2.0f;
    Start(s);
    player->Load(AdFormat::Rewarded);
    // 114 frames make 1.9 s, just short of the 2 s delay; the 12 frames run next bring it to 2.1
    // s.
    Run(1.9f);
    EXPECT_FALSE(player->IsReady(AdFormat::Rewarded));
    EXPECT_TRUE(rec.events.empty());
    Run(0.2f);
    EXPECT_TRUE(player->IsReady(AdFormat::Rewarded));
    // Readiness is kept per format.
    EXPECT_FALSE(player->IsReady(AdFormat::Interstitial));
    EXPECT_EQ(rec.Take(), Events{"loaded:rewarded"});
    player->Load(AdFormat::Rewarded);  // already ready: no second load
    Run(3);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(LocalAdPlayerTest, LoadFailures) {
    LocalAdSettings s;
    s.fillRate = 0;
    s.loadSeconds = 0.5f;
    // Built by hand because Start would initialise the player, and the first failure needs it
    // uninitialised.
    player = std::make_unique<LocalAdPlayer>(s);
    rec.Attach(*player);
    player->Load(AdFormat::Interstitial);  // before initialisation
    player->Update(0);
    EXPECT_EQ(rec.Take(), Events{"loadFailed:interstitial"});
    EXPECT_EQ(rec.lastErrorCode, engine::AdErrorCode::NotInitialized);

    // An empty completion callback is accepted.
    player->Initialize({});
    player->Update(0);
    player->Load(AdFormat::Interstitial);
    player->Load(AdFormat::Banner);
    Run(0.6f);
    // Both requests end in the same run, and the failures come in the order of the Load calls.
    EXPECT_EQ(rec.Take(), (Events{"loadFailed:interstitial", "loadFailed:banner"}));
    EXPECT_EQ(rec.lastErrorCode, engine::AdErrorCode::NoFill);
    EXPECT_FALSE(player->IsReady(AdFormat::Interstitial));
    EXPECT_FALSE(player->Show(AdFormat::Interstitial));
    player->Update(0);
    EXPECT_TRUE(rec.events.empty());  // a refused Show reports nothing
}

TEST_F(LocalAdPlayerTest, FillRateIsHonouredAndSeeded) {
    // Returns one character per load attempt, '1' for filled and '0' for not, so that whole
    // sequences can be compared between seeds.
    auto fills = [](uint64_t seed) {
        LocalAdSettings s;
        s.fillRate = 0.3f;
        // With no delay, a single Update(0) settles each request.
        s.loadSeconds = 0;
        s.seed = seed;
        LocalAdPlayer p(s);
        p.Initialize({});
        p.Update(0);
        std::string out;
        for (int i = 0; i < 400; ++i) {
            p.Load(AdFormat::Interstitial);
            p.Update(0);
            bool ready = p.IsReady(AdFormat::Interstitial);
            out.push_back(ready ? '1' : '0');
            // A filled advert must be used up before the next attempt: Load does nothing while one
            // is ready, and the '1' would repeat forever. The tap both clicks and closes the
            // interstitial.
            if (ready) {
                p.Show(AdFormat::Interstitial);
                p.Tap();
                p.Update(0);
            }
        }
        return out;
    };
    std::string a = fills(7);
    EXPECT_EQ(a, fills(7));
    EXPECT_NE(a, fills(8));
    auto filled = std::count(a.begin(), a.end(), '1');
    // 400 attempts at 0.3 should fill about 120; the limits leave 40 either way, and the fixed
    // seed gives the same count on each run.
    EXPECT_GT(filled, 80);
    EXPECT_LT(filled, 160);
}

TEST_F(LocalAdPlayerTest, InterstitialClosesByItselfOrOnATap) {
    LocalAdSettings s;
    s.interstitialSeconds = 4;
    s.interstitialCloseAfter = 1;
    Start(s, {AdFormat::Interstitial});

    ASSERT_TRUE(player->Show(AdFormat::Interstitial, "gate"));
    EXPECT_TRUE(rec.events.empty());  // callbacks wait for Update
    EXPECT_TRUE(player->View().showing);
    // A second Show is refused while an advert is on screen.
    EXPECT_FALSE(player->Show(AdFormat::Interstitial));
    player->Update(0);
    EXPECT_EQ(rec.Take(), (Events{"displayed:interstitial", "revenue:interstitial"}));
    EXPECT_FALSE(player->Close());  // the close button is not there yet
    Run(2);
    // Two of the four seconds have passed, so progress is half, two seconds remain, and the
    // one-second wait for the close button is over.
    EXPECT_NEAR(player->View().progress, 0.5f, 0.02f);
    EXPECT_NEAR(player->View().secondsLeft, 2.0f, 0.05f);
    EXPECT_TRUE(player->View().skippable);
    // Brings the total to 4.05 s, past the end, so the advert closes without any input.
    Run(2.05f);
    EXPECT_EQ(rec.Take(), Events{"hidden:interstitial"});
    EXPECT_FALSE(player->View().showing);
    EXPECT_FALSE(player->IsReady(AdFormat::Interstitial));
    // A shown advert is used up and nothing loads its successor: the caller must ask again.
    Run(5);
    EXPECT_TRUE(rec.events.empty());

    player->Load(AdFormat::Interstitial);
    Run(s.loadSeconds);
    ASSERT_TRUE(player->Show(AdFormat::Interstitial));
    // A tap closes the interstitial even before the close button appears. No Update runs between
    // Show and Tap, so all their events arrive together, in the order they happened.
    player->Tap();
    player->Update(0);
    EXPECT_EQ(rec.Take(), (Events{"loaded:interstitial", "displayed:interstitial", "revenue:interstitial",
                                  "clicked:interstitial", "hidden:interstitial"}));
}

TEST_F(LocalAdPlayerTest, RewardOnlyWhenTheVideoPlaysToItsEnd) {
    LocalAdSettings s;
    s.rewardedSeconds = 10;
    s.reward = {"Revive", 1};
    Start(s, {AdFormat::Rewarded});

    ASSERT_TRUE(player->Show(AdFormat::Rewarded));
    Run(5);
    player->Tap();  // a click does not end a video
    EXPECT_TRUE(player->View().showing);
    // Closing halfway is allowed but forfeits the reward, as the missing "reward" event and the
    // zero sum show.
    EXPECT_TRUE(player->Close());
    player->Update(0);
    EXPECT_EQ(rec.Take(),
              (Events{"displayed:rewarded", "revenue:rewarded", "clicked:rewarded", "hidden:rewarded"}));
    EXPECT_EQ(rec.rewardAmount, 0);

    player->Load(AdFormat::Rewarded);
    Run(s.loadSeconds);
    ASSERT_TRUE(player->Show(AdFormat::Rewarded));
    // 9.9 s of the 10 s video, so nothing is paid yet; the next 0.2 s cross the end, and the
    // reward comes before "hidden".
    Run(9.9f);
    EXPECT_EQ(rec.rewardAmount, 0);
    Run(0.2f);
    EXPECT_EQ(rec.Take(), (Events{"loaded:rewarded", "displayed:rewarded", "revenue:rewarded",
                                  "reward:rewarded", "hidden:rewarded"}));
    EXPECT_EQ(rec.rewardAmount, 1);
}

TEST_F(LocalAdPlayerTest, CallbacksRunOnlyFromUpdateAndWhatTheyStartWaits) {
    LocalAdSettings s;
    s.loadSeconds = 0;
    Start(s);
    engine::AdCallbacks cb;
    int shownFromCallback = 0;
    std::vector<std::string> order;
    cb.loaded = [&](const engine::AdInfo&) {
        order.push_back("loaded");
        // Show returns a bool, so this counts the calls that were accepted.
        shownFromCallback += player->Show(AdFormat::Interstitial);
    };
    cb.displayed = [&](const engine::AdInfo&) { order.push_back("displayed"); };
    // Replaces the recorder's callbacks for this format, so only the local ones hear these events.
    player->SetCallbacks(AdFormat::Interstitial, cb);
    player->Load(AdFormat::Interstitial);
    player->Update(0);
    EXPECT_EQ(shownFromCallback, 1);
    // Show was accepted inside the callback, yet "displayed" is held for the next Update and does
    // not join the delivery in progress.
    EXPECT_EQ(order, (std::vector<std::string>{"loaded"}));
    player->Update(0);
    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "displayed"}));
}

TEST_F(LocalAdPlayerTest, BannerShowAndHide) {
    LocalAdSettings s;
    Start(s);
    EXPECT_FALSE(player->Show(AdFormat::Banner));  // not loaded yet
    player->Load(AdFormat::Banner);
    Run(s.loadSeconds);
    ASSERT_TRUE(player->Show(AdFormat::Banner));
    EXPECT_TRUE(player->View().bannerVisible);
    EXPECT_FALSE(player->View().showing);  // a banner does not cover the screen
    player->Hide(AdFormat::Banner);
    EXPECT_FALSE(player->View().bannerVisible);
    // Hiding a banner does not use it up, unlike closing an interstitial, so it can be shown again
    // without another Load.
    EXPECT_TRUE(player->IsReady(AdFormat::Banner));
    EXPECT_TRUE(player->Show(AdFormat::Banner));
    player->Update(0);
    // One Update delivers both showings in order, and each showing reports its own revenue.
    EXPECT_EQ(rec.Take(), (Events{"loaded:banner", "displayed:banner", "revenue:banner", "hidden:banner",
                                  "displayed:banner", "revenue:banner"}));
}

TEST_F(LocalAdPlayerTest, DisplayFailureReportsAndFreesTheFormat) {
    LocalAdSettings s;
    s.displayFailRate = 1;
    Start(s, {AdFormat::Interstitial});
    // Show accepts the request; the failure comes only through the callback. The loaded advert is
    // spent by it, so IsReady turns false and a new Load is needed.
    EXPECT_TRUE(player->Show(AdFormat::Interstitial));
    EXPECT_FALSE(player->View().showing);
    player->Update(0);
    EXPECT_EQ(rec.Take(), Events{"displayFailed:interstitial"});
    EXPECT_EQ(rec.lastErrorCode, engine::AdErrorCode::DisplayFailed);
    EXPECT_FALSE(player->IsReady(AdFormat::Interstitial));
}

}  // namespace
