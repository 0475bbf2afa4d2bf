/*
 * Turns the tuning files' text into checked tables. Parse is the common path: JSON text, then a
 * strict record read, then a pass over the fields for sign and finiteness, each stage throwing
 * RecordError with the file name in front. Perks(), Run() and Player() go through Shared, which
 * keeps one table per type in Slot and turns a fault into a log line. The Parse functions of
 * Tuning let the exception out instead, and CheckAll collects the messages without touching the
 * shared tables.
 */
#include "core/Tuning.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/RecordJson.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace {

// Every tuning number is a size, a share, a time or a count: none may be negative or not a number.
struct NonNegative {
    const char* file;
    template <typename T>
    void operator()(const char* name, T& value) {
        if constexpr (std::is_arithmetic_v<T>) {
            const double v = static_cast<double>(value);
            // The exemption goes by the key passed to Visit, so renaming either key there means
            // renaming it here too.
            const bool signedOk = std::string_view(name) == "feetOffsetY" || std::string_view(name) == "feetOffsetX";
            // Tested before the sign because a NaN compares false with 0 and would pass the next
            // check.
            if (!std::isfinite(v)) throw RecordError(fmt::format("{}: {}: must be a finite number", file, name));
            if (v < 0 && !signedOk)
                throw RecordError(fmt::format("{}: {}: {} must be a number of 0 or more", file, name, v));
        }
    }
};

template <typename T>
T Parse(const char* file, const std::string& text) {
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw RecordError(fmt::format("{}: not valid JSON: {}", file, e.what()));
    }
    T table;
    try {
        table = ReadRecord<T>(doc, ReadMode::Strict);
    } catch (const RecordError& e) {
        throw RecordError(fmt::format("{}: {}", file, e.what()));
    }
    NonNegative check{file};
    table.Visit(check);
    return table;
}

template <typename T>
std::shared_ptr<T>& Slot() {
    // One static per T, returned by reference so that Shared can fill it and Reset can empty it.
    static std::shared_ptr<T> table;
    return table;
}

template <typename T>
const T& Shared(const char* file) {
    auto& table = Slot<T>();
    if (table) return *table;
    // The defaults go into the slot before the file is read, so after a failure the slot is no
    // longer null and later calls neither read nor log again until Reset.
    table = std::make_shared<T>();
    std::string error;
    auto text = engine::Resources::LoadDataFile(file, &error);
    if (!text) {
        engine::Debug::LogError(fmt::format("{}: {}; the built-in values are used", file, error));
        return *table;
    }
    // Parse builds a separate table, so a throw leaves the defaults whole, never half overwritten.
    try {
        *table = Parse<T>(file, *text);
    } catch (const RecordError& e) {
        engine::Debug::LogError(std::string(e.what()) + "; the built-in values are used");
    }
    return *table;
}

template <typename T>
void CheckOne(const char* file, std::vector<std::string>& problems) {
    std::string error;
    auto text = engine::Resources::LoadDataFile(file, &error);
    if (!text) {
        problems.push_back(fmt::format("{}: {}", file, error));
        return;
    }
    // The parsed table is dropped; just the exception matters. Parse stops at its first fault, so
    // a file adds at most one line.
    try {
        Parse<T>(file, *text);
    } catch (const RecordError& e) {
        problems.push_back(e.what());
    }
}

}  // namespace

float PerkTuning::Stepped(int count, float first, float next, int cap) {
    float factor = 1;
    // With count 5, first 0.2, next 0.1 and cap 3 the factor is 1.2 x 1.1 x 1.1 = 1.452. A count
    // or cap of 0 leaves it at 1.
    for (int take = 1; take <= count && take <= cap; ++take) factor *= 1 + (take == 1 ? first : next);
    return factor;
}

const PerkTuning& Tuning::Perks() { return Shared<PerkTuning>(kPerkFile); }
const RunTuning& Tuning::Run() { return Shared<RunTuning>(kRunFile); }
const PlayerTuning& Tuning::Player() { return Shared<PlayerTuning>(kPlayerFile); }

PerkTuning Tuning::ParsePerks(const std::string& text) { return Parse<PerkTuning>(kPerkFile, text); }
RunTuning Tuning::ParseRun(const std::string& text) { return Parse<RunTuning>(kRunFile, text); }
PlayerTuning Tuning::ParsePlayer(const std::string& text) { return Parse<PlayerTuning>(kPlayerFile, text); }

std::vector<std::string> Tuning::CheckAll() {
    std::vector<std::string> problems;
    CheckOne<PerkTuning>(kPerkFile, problems);
    CheckOne<RunTuning>(kRunFile, problems);
    CheckOne<PlayerTuning>(kPlayerFile, problems);
    return problems;
}

// The slots own the tables, so references taken earlier from Perks(), Run() or Player() must not
// be used after this.
void Tuning::Reset() {
    Slot<PerkTuning>().reset();
    Slot<RunTuning>().reset();
    Slot<PlayerTuning>().reset();
}
