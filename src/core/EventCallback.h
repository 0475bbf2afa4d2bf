#pragma once
// A listener of the bus. Two callbacks are equal when they name the same method of the same object
// (as bound delegates compare), or when one is a copy of the other (lambdas), so a listener can be
// removed with a callback built the same way it was registered.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/EventParam.h"
#include "platform/Component.h"

namespace Observer {

class Callback {
public:
    using Fn = std::function<void(const EventParam&)>;

    Callback() = default;

    // A method taking no argument, the argument holder, or the unwrapped value
    // (int32_t, float, std::string, engine::Vector3 or a pointer for object arguments).
    // A listener that is a component is skipped once the component is gone: registrations outlive
    // deactivation on purpose, but a destroyed listener must never be called.
    template <typename T, typename C, typename = std::enable_if_t<std::is_base_of_v<C, T>>>
    Callback(T* target, void (C::*method)()) {
        C* self = target;
        auto life = LifeOf(target);
        fn_ = [self, method, life](const EventParam&) {
            if (Gone(life)) return;
            (self->*method)();
        };
        Identify(self, method);
    }
    template <typename T, typename C, typename Arg, typename = std::enable_if_t<std::is_base_of_v<C, T>>>
    Callback(T* target, void (C::*method)(Arg)) {
        C* self = target;
        auto life = LifeOf(target);
        fn_ = [self, method, life](const EventParam& p) {
            if (Gone(life)) return;
            (self->*method)(Unwrap<std::decay_t<Arg>>(p));
        };
        Identify(self, method);
    }

    // Any other callable gets an identity of its own, shared by its copies.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                      std::is_invocable_v<F&, const EventParam&>>>
    explicit Callback(F&& f) : fn_(std::forward<F>(f)), lambdaId_(NextLambdaId()) {}
    template <
        typename F, typename = void,
        typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                    !std::is_invocable_v<F&, const EventParam&> && std::is_invocable_v<F&>>>
    explicit Callback(F&& f)
        : fn_([g = std::forward<F>(f)](const EventParam&) mutable { g(); }), lambdaId_(NextLambdaId()) {}

    void operator()(const EventParam& p) const {
        if (fn_) fn_(p);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const Callback& o) const;

    template <typename V>
    static V Unwrap(const EventParam& p) {
        if constexpr (std::is_same_v<V, EventParam>)
            return p;
        else if constexpr (std::is_same_v<V, int32_t>)
            return p.AsInt();
        else if constexpr (std::is_same_v<V, float>)
            return p.AsFloat();
        else if constexpr (std::is_same_v<V, std::string>)
            return p.AsString();
        else if constexpr (std::is_same_v<V, engine::Vector3>)
            return p.AsVector3();
        else if constexpr (std::is_pointer_v<V>)
            return p.AsObject<std::remove_pointer_t<V>>();
        else
            static_assert(sizeof(V) == 0,
                          "an event argument is an int32_t, float, std::string, Vector3 or pointer");
    }

private:
    struct Life {
        bool tracked = false;
        std::weak_ptr<bool> token;
    };
    template <typename T>
    static Life LifeOf(T* target) {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            if (target) return Life{true, target->LifeToken()};
        }
        return Life{};
    }
    static bool Gone(const Life& l) { return l.tracked && l.token.expired(); }

    template <typename T, typename M>
    void Identify(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(method_), "member pointer larger than expected");
        target_ = static_cast<const void*>(target);
        methodType_ = &typeid(M);
        std::memcpy(method_.data(), &method, sizeof(M));
    }
    static uint64_t NextLambdaId();

    Fn fn_;
    const void* target_ = nullptr;
    const std::type_info* methodType_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    uint64_t lambdaId_ = 0;
};

}  // namespace Observer
