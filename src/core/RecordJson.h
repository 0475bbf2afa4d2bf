/*
 * Converts in both directions by handing a visitor to a record's Visit: Writer stores each field
 * under its name, Reader looks each name up and fills the field. Both then pick a ToJson or
 * FromJson overload by the field's type, and lists and nested records recurse through the same
 * overloads. While reading, the path to the current value is passed down as text, so whichever
 * level throws can name the spot. ReadRecord and WriteRecord are the direct entry points; to_json
 * and from_json serve nlohmann's own calls.
 */
#pragma once
// The game's records as JSON. Every record lists its fields once, in declaration order, in a Visit
// member template; the same list writes the JSON (keys in that order), reads it back and validates it.
//
// Reading names the place of any fault: "rewards[5].coins[2]: expected an integer, found a string".
// Data assets are read strictly (every field present, no unknown key: a typo is caught, not defaulted).
// Save files are read leniently: a missing field keeps its default and an unknown key is ignored, so a
// file written by an older or newer build still loads; a wrong type is an error in both modes.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/NumberText.h"

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ReadMode { Strict, Lenient };

// Checked integer range of an enumeration field; specialised next to each enumeration that a record holds.
template <typename E>
struct EnumRange;

namespace record_json {

// A visitor that accepts a field of any type and does nothing; it exists so the Record concept has
// something to pass to Visit.
struct FieldProbe {
    template <typename T>
    void operator()(const char*, T&) {}
};

// Having a Visit that takes a visitor is what makes a class a record. Strings, lists and vectors
// have none, so they keep to their own overloads.
template <typename R>
concept Record = std::is_class_v<R> && requires(R& r, FieldProbe& p) {
    r.Visit(p);
};

// An enumeration without an EnumRange specialisation fails this test, so reading it does not
// compile. Writing needs no specialisation.
template <typename E>
concept CheckedEnum = std::is_enum_v<E> && requires {
    EnumRange<E>::max;
};

// At the top level the path is empty and no dot is added: "playerInfos" first, then At makes
// "playerInfos[0]" and Join "playerInfos[0].playerHealth".
inline std::string Join(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}
inline std::string At(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

template <typename Json>
const char* TypeOf(const Json& j) {
    if (j.is_number_integer() || j.is_number_unsigned()) return "an integer";
    if (j.is_number_float()) return "a number with a fraction";
    if (j.is_boolean()) return "true/false";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    if (j.is_null()) return "null";
    return "something else";
}

// An empty path means the fault is in the outermost value, which is reported as "document".
[[noreturn]] inline void Fail(const std::string& where, const std::string& what) {
    throw RecordError((where.empty() ? std::string("document") : where) + ": " + what);
}

template <typename Json>
[[noreturn]] void Expected(const std::string& where, const char* wanted, const Json& j) {
    Fail(where, std::string("expected ") + wanted + ", found " + TypeOf(j));
}

// Floats go out in their shortest exact decimal form ("0.4", not "0.4000000059604645").
inline double CleanDouble(float f) {
    // JSON has no form for infinity or NaN. nlohmann would write null, which the float reader
    // rejects, so 0 is stored instead.
    if (!std::isfinite(f)) return 0.0;
    return engine::ShortestDouble(f);
}

// ---- writing ----

template <typename Json>
struct Writer;

// Json appears only in the return type of these overloads, so callers must name it:
// ToJson<Json>(value).
template <typename Json>
Json ToJson(bool v) {
    return Json(v);
}
template <typename Json>
Json ToJson(int32_t v) {
    return Json(v);
}
template <typename Json>
Json ToJson(float v) {
    return Json(CleanDouble(v));
}
template <typename Json>
Json ToJson(double v) {
    return Json(v);
}
template <typename Json>
Json ToJson(const std::string& v) {
    return Json(v);
}
template <typename Json>
Json ToJson(const engine::Vector3& v) {
    Json j = Json::object();
    j["x"] = CleanDouble(v.x);
    j["y"] = CleanDouble(v.y);
    j["z"] = CleanDouble(v.z);
    return j;
}
// Enumerations are stored as their number, so renumbering the values changes what existing files
// mean.
template <typename Json, typename E>
requires std::is_enum_v<E> Json ToJson(E v) {
    return Json(static_cast<int32_t>(v));
}
template <typename Json, typename T>
Json ToJson(const std::vector<T>& v);
// Declared ahead because the list overload below calls it for each element, and a template finds
// only overloads declared before it here.
template <typename Json, Record R>
Json ToJson(const R& r);

template <typename Json>
Json ToJson(const std::vector<bool>& v) {
    Json j = Json::array();
    for (bool b : v) j.push_back(b);
    return j;
}
template <typename Json, typename T>
Json ToJson(const std::vector<T>& v) {
    Json j = Json::array();
    for (const T& e : v) j.push_back(ToJson<Json>(e));
    return j;
}

// The writing visitor. Fields land in the order Visit names them, which ordered_json keeps; plain
// nlohmann::json sorts its keys instead.
template <typename Json>
struct Writer {
    Json* out;
    template <typename T>
    void operator()(const char* name, T& value) {
        (*out)[name] = ToJson<Json>(static_cast<const T&>(value));
    }
};

template <typename Json, Record R>
Json ToJson(const R& r) {
    Json j = Json::object();
    Writer<Json> w{&j};
    const_cast<R&>(r).Visit(w);  // Visit only reads through the writer
    return j;
}

// ---- reading ----

template <typename Json>
void FromJson(const Json& j, const std::string& where, ReadMode, bool& out) {
    if (!j.is_boolean()) Expected(where, "true/false", j);
    out = j.template get<bool>();
}

// Whole numbers written with a fraction part are accepted too: 3.0 reads as 3, while 3.5 fails
// with "expected an integer, found a number with a fraction".
template <typename Json>
void FromJson(const Json& j, const std::string& where, ReadMode, int32_t& out) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // nlohmann reports unsigned values as integers as well, so they are excluded here and handled
    // next with an unsigned comparison.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        int64_t v = j.template get<int64_t>();
        if (v < lo || v > hi) Fail(where, "integer " + std::to_string(v) + " is out of range");
        out = static_cast<int32_t>(v);
        return;
    }
    if (j.is_number_unsigned()) {
        uint64_t v = j.template get<uint64_t>();
        // The upper limit is 2147483647, so 3000000000 is refused rather than wrapped to a
        // negative number.
        if (v > static_cast<uint64_t>(hi)) Fail(where, "integer " + std::to_string(v) + " is out of range");
        out = static_cast<int32_t>(v);
        return;
    }
    if (j.is_number_float()) {
        double v = j.template get<double>();
        if (std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi) {
            out = static_cast<int32_t>(v);
            return;
        }
    }
    Expected(where, "an integer", j);
}

template <typename Json>
void FromJson(const Json& j, const std::string& where, ReadMode, float& out) {
    if (!j.is_number()) Expected(where, "a number", j);
    double v = j.template get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined; 1e39
    // is refused.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        Fail(where, "number is out of range");
    out = static_cast<float>(v);
}

template <typename Json>
void FromJson(const Json& j, const std::string& where, ReadMode, double& out) {
    if (!j.is_number()) Expected(where, "a number", j);
    out = j.template get<double>();
}

template <typename Json>
void FromJson(const Json& j, const std::string& where, ReadMode, std::string& out) {
    if (!j.is_string()) Expected(where, "a string", j);
    out = j.template get<std::string>();
}

template <typename Json>
void FromJson(const Json& j, const std::string& where, ReadMode mode, engine::Vector3& out) {
    if (!j.is_object()) Expected(where, "an object with x, y and z", j);
    float* parts[3] = {&out.x, &out.y, &out.z};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        auto it = j.find(names[i]);
        // In lenient mode a missing component becomes 0, unlike a missing record field, which
        // keeps its default: {"x": 1} reads as (1, 0, 0).
        if (it == j.end()) {
            if (mode == ReadMode::Strict) Fail(Join(where, names[i]), "missing");
            *parts[i] = 0;
            continue;
        }
        FromJson(*it, Join(where, names[i]), mode, *parts[i]);
    }
    if (mode == ReadMode::Strict)
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "x" && it.key() != "y" && it.key() != "z")
                Fail(Join(where, it.key().c_str()), "unknown field");
}

// The range must start at 0 and have no gaps, since only the two ends are tested. With a max of 3,
// 4 is refused and 3 is accepted.
template <typename Json, CheckedEnum E>
void FromJson(const Json& j, const std::string& where, ReadMode mode, E& out) {
    int32_t v = 0;
    FromJson(j, where, mode, v);
    if (v < 0 || v > EnumRange<E>::max)
        Fail(where, "value " + std::to_string(v) + " is not one of 0.." + std::to_string(EnumRange<E>::max));
    out = static_cast<E>(v);
}

// Declared ahead for the list reader below, which calls it when the elements are records.
template <typename Json, Record R>
void FromJson(const Json& j, const std::string& where, ReadMode mode, R& out);

template <typename Json>
void FromJson(const Json& j, const std::string& where, ReadMode mode, std::vector<bool>& out) {
    if (!j.is_array()) Expected(where, "a list", j);
    std::vector<bool> v(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // vector<bool> packs its bits and cannot give out a bool&, so each element is read into a
        // local first.
        bool b = false;
        FromJson(j[i], At(where, i), mode, b);
        v[i] = b;
    }
    out = std::move(v);
}

template <typename Json, typename T>
void FromJson(const Json& j, const std::string& where, ReadMode mode, std::vector<T>& out) {
    if (!j.is_array()) Expected(where, "a list", j);
    // Filled aside and moved in at the end: a bad element leaves out untouched, and a good list
    // replaces the old contents rather than adding to them.
    std::vector<T> v(j.size());
    for (size_t i = 0; i < j.size(); ++i) FromJson(j[i], At(where, i), mode, v[i]);
    out = std::move(v);
}

// The reading visitor. It points at the caller's JSON and path, so it must not outlive the
// FromJson call that makes it.
template <typename Json>
struct Reader {
    const Json* in;
    const std::string* where;
    ReadMode mode;
    std::set<std::string> seen;
    template <typename T>
    void operator()(const char* name, T& value) {
        // Noted even when the key is absent; the strict check compares the document's keys with
        // this set afterwards.
        seen.insert(name);
        auto it = in->find(name);
        if (it == in->end()) {
            if (mode == ReadMode::Strict) Fail(Join(*where, name), "missing");
            return;  // keeps the constructor's default
        }
        FromJson(*it, Join(*where, name), mode, value);
    }
};

template <typename Json, Record R>
void FromJson(const Json& j, const std::string& where, ReadMode mode, R& out) {
    if (!j.is_object()) Expected(where, "an object", j);
    // Starting from a fresh record means a missing field gets the class default, not the value out
    // held before. It also leaves out unchanged if a field throws.
    R r;
    Reader<Json> reader{&j, &where, mode, {}};
    r.Visit(reader);
    // Runs after Visit because only then does seen hold the full list of field names.
    if (mode == ReadMode::Strict)
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!reader.seen.count(it.key())) Fail(Join(where, it.key().c_str()), "unknown field");
    out = std::move(r);
}

}  // namespace record_json

// Reads a whole record; throws RecordError naming the field and index of the fault.
template <typename R, typename Json>
R ReadRecord(const Json& j, ReadMode mode) {
    R r;
    record_json::FromJson(j, std::string(), mode, r);
    return r;
}

// ordered_json is the default so that keys stay in Visit order; naming another Json type may lose
// that.
template <typename R, typename Json = nlohmann::ordered_json>
Json WriteRecord(const R& r) {
    return record_json::ToJson<Json>(r);
}

// nlohmann's own conversions for every record (SaveKit::SaveRecord / LoadRecord use them); reading
// this way is lenient, as for save files.
template <typename Json, record_json::Record R>
requires std::is_same_v<Json, nlohmann::json> || std::is_same_v<Json, nlohmann::ordered_json>
void to_json(Json& j, const R& r) {
    j = record_json::ToJson<Json>(r);
}
template <typename Json, record_json::Record R>
requires std::is_same_v<Json, nlohmann::json> || std::is_same_v<Json, nlohmann::ordered_json>
void from_json(const Json& j, R& r) {
    // A fault throws RecordError and leaves r as it was. Strict reading has to go through
    // ReadRecord.
    record_json::FromJson(j, std::string(), ReadMode::Lenient, r);
}
