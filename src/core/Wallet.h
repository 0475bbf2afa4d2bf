#pragma once
// Coins and crystals change here and nowhere else, under one affordability rule.
//
// The coins a run earns (10 a kill) are kept in memory, so a fight frame never waits for the disk;
// Commit() stores them, and the game calls it when a map is won, when the fight pauses, when the app
// loses focus and at every scene change; the store stores them at quit. Balance() always counts them.
// Any other change is stored at once, or with the batch it belongs to (see StoreBatch in
// GameStorage.h): a purchase's charge and its item change, or a claim's payout and its received flag,
// commit as one.
#include <string>

enum class Currency { Coin, Crystal };

class Wallet {
public:
    // "coin" or "crystal", the stored keys.
    static const char* Key(Currency c);

    // The one rule: a price is payable when the balance covers it (a balance equal to the price pays).
    static bool CanPay(int balance, int price) { return price >= 0 && balance >= price; }

    // The balance, with the run's uncommitted coins.
    static int Balance(Currency c);
    static bool CanAfford(Currency c, int price) { return CanPay(Balance(c), price); }
    // Takes price when affordable and returns true; otherwise changes nothing.
    static bool Spend(Currency c, int price);
    // Adds amount (not below zero overall; clamped to the int range).
    static void Add(Currency c, int amount);
    // Sets the balance outright (the test-gold switch, the stored accessors).
    static void Set(Currency c, int value);

    // Coins earned in a fight: memory only until Commit() (or the next stored write).
    static void EarnInRun(int coins);
    // Stores the uncommitted coins and everything else the store holds pending; true when all of it
    // reached the disk.
    static bool Commit();
};
