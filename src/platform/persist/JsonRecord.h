#pragma once
// Declares to_json / from_json for a record, for every nlohmann JSON type: nlohmann::json and
// nlohmann::ordered_json alike (the library's own macro serves nlohmann::json only, and save files
// keep their fields in declaration order through ordered_json). Put it next to the record, in the
// record's namespace:
//     struct ShardGun { std::string name; int maxAmount = 0; };
//     SHARDFALL_JSON_RECORD(ShardGun, name, maxAmount)
// Fields are written in the order listed. Reading, a key that the record lacks is ignored, a missing
// key keeps the field's default (files from older builds still load), and a key of the wrong type
// throws nlohmann::json::type_error, which SaveKit::LoadRecord reports as Error.
#include <nlohmann/json.hpp>
#include <type_traits>

#define SHARDFALL_JSON_RECORD(Type, ...)                                                        \
    template <typename BasicJsonType,                                                           \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                \
    }                                                                                           \
    template <typename BasicJsonType,                                                           \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {               \
        const Type nlohmann_json_default_obj{};                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__)) \
    }
