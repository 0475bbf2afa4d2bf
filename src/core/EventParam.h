#pragma once
// The one optional argument of an event: empty, an int, a float, a text, a 3-vector or a pointer to an
// object. The poster wraps the value and the listener unwraps it as the type the event carries;
// unwrapping another type is a programming error and throws BadEventParam.
#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>

#include "platform/Math.h"

namespace Observer {

class BadEventParam : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class EventParam {
public:
    enum class Kind { Empty, Int, Float, String, Vector3, Object };

    EventParam() = default;
    EventParam(int32_t v) : value_(v) {}                     // NOLINT: implicit, as posts read
    EventParam(float v) : value_(v) {}                       // NOLINT
    EventParam(double v) : value_(static_cast<float>(v)) {}  // NOLINT: literals like 0.5
    EventParam(std::string v) : value_(std::move(v)) {}      // NOLINT
    EventParam(const char* v) : value_(std::string(v)) {}    // NOLINT
    EventParam(engine::Vector3 v) : value_(v) {}             // NOLINT
    // A bool would silently become an int; no event carries one.
    EventParam(bool) = delete;

    template <typename T>
    static EventParam Object(T* p) {
        EventParam e;
        e.value_ = std::any(p);
        return e;
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool empty() const { return kind() == Kind::Empty; }
    // "empty", "int", "float", "text", "3-vector" or "object".
    const char* KindName() const;

    int32_t AsInt() const;
    float AsFloat() const;
    const std::string& AsString() const;
    engine::Vector3 AsVector3() const;
    template <typename T>
    T* AsObject() const {
        if (const auto* a = std::get_if<std::any>(&value_)) {
            if (const auto* p = std::any_cast<T*>(a)) return *p;
            throw BadEventParam(std::string("event argument holds another object type, not ") +
                                typeid(T).name());
        }
        throw Mismatch("object");
    }

private:
    BadEventParam Mismatch(const char* wanted) const;

    std::variant<std::monostate, int32_t, float, std::string, engine::Vector3, std::any> value_;
};

}  // namespace Observer
