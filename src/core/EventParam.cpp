/*
 * Reads the event argument as one exact type, or throws BadEventParam with a message naming both
 * the held and the wanted kind.
 */
#include "core/EventParam.h"

namespace Observer {

const char* EventParam::KindName() const {
    // kind() casts the variant's index, so the enumerators and the alternatives of value_ must
    // stay in the same order.
    switch (kind()) {
        case Kind::Empty:
            return "empty";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "text";
        case Kind::Vector3:
            return "3-vector";
        case Kind::Object:
            return "object";
    }
    return "?";
}

BadEventParam EventParam::Mismatch(const char* wanted) const {
    return BadEventParam(std::string("event argument is ") + KindName() + ", not " + wanted);
}

int32_t EventParam::AsInt() const {
    if (const auto* v = std::get_if<int32_t>(&value_)) return *v;
    throw Mismatch("int");
}

// Nothing is converted: an argument built from the int 3 throws "event argument is int, not
// float".
float EventParam::AsFloat() const {
    if (const auto* v = std::get_if<float>(&value_)) return *v;
    throw Mismatch("float");
}

const std::string& EventParam::AsString() const {
    if (const auto* v = std::get_if<std::string>(&value_)) return *v;
    throw Mismatch("text");
}

engine::Vector3 EventParam::AsVector3() const {
    if (const auto* v = std::get_if<engine::Vector3>(&value_)) return *v;
    throw Mismatch("3-vector");
}

}  // namespace Observer
