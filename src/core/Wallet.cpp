/*
 * Keeps both currency balances in the prefs store. Spend, Add and EarnInRun read the balance, work
 * out the new one in 64 bits and write it back whole; EarnInRun uses the deferred write, which
 * Commit flushes.
 */
#include "core/Wallet.h"

#include <algorithm>
#include <climits>

#include "core/GameStorage.h"

namespace {

// The callers add in long long first, so INT_MAX plus 10 ends at INT_MAX instead of overflowing,
// and a negative total ends at 0.
int Clamp(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

}  // namespace

const char* Wallet::Key(Currency c) {
    return c == Currency::Coin ? "coin" : "crystal";
}

int Wallet::Balance(Currency c) {
    // The store's reads include what it holds in memory, the run's coins among them.
    return GameStorage::Prefs().GetInt(Key(c), 0);
}

bool Wallet::Spend(Currency c, int price) {
    const int balance = Balance(c);
    if (!CanPay(balance, price)) return false;
    GameStorage::Prefs().SetInt(Key(c), Clamp(static_cast<long long>(balance) - price));
    return true;
}

void Wallet::Add(Currency c, int amount) {
    if (amount == 0) return;
    GameStorage::Prefs().SetInt(Key(c), Clamp(static_cast<long long>(Balance(c)) + amount));
}

void Wallet::Set(Currency c, int value) {
    GameStorage::Prefs().SetInt(Key(c), value);
}

void Wallet::EarnInRun(int coins) {
    GameStorage::Prefs().SetIntDeferred(Key(Currency::Coin),
                                        Clamp(static_cast<long long>(Balance(Currency::Coin)) + coins));
}

bool Wallet::Commit() {
    return GameStorage::Get().Flush();
}
