/*
 * A remote call is handled in two stages: the first checks the count and converts every argument,
 * the second makes the call. A bad argument therefore throws before the method has run at all.
 * Signature takes the parameter types from a method or lambda, and MakeCallHandler builds both
 * stages from them.
 */
#pragma once

#include <tuple>

#include "platform/base/Action.h"
#include "platform/relay/Player.h"
#include "platform/relay/WireValue.h"

// Turns a method with a typed signature into a handler of remote calls.
namespace atrium::relay::detail {

/// Reads the arguments, or throws `ValueError`; gives the call, ready to be made.
using CallHandler = std::function<std::function<void()>(const Value::Array& arguments, const MessageInfo& info)>;

void CheckArgumentCount(size_t given, size_t expected);

template <class Parameter>
Parameter ReadArgument(const Value::Array& arguments, size_t index, const MessageInfo& info) {
    if constexpr (std::is_same_v<Parameter, MessageInfo>) {
        return info;
    } else {
        return FromWire<Parameter>(arguments[index]);
    }
}

template <class... Parameters, class Function>
CallHandler MakeCallHandler(Function function) {
    return [function](const Value::Array& arguments, const MessageInfo& info) -> std::function<void()> {
        // A MessageInfo parameter is filled in locally and not counted: (int, bool, MessageInfo)
        // expects two arguments.
        CheckArgumentCount(arguments.size(), (size_t(!std::is_same_v<Parameters, MessageInfo>) + ... + 0));
        [[maybe_unused]] size_t next = 0;
        // Braces evaluate their elements from left to right, which next++ depends on.
        std::tuple<Parameters...> read{ReadArgument<Parameters>(arguments, next++, info)...};
        // The arguments are moved out, so the returned call can be made only once.
        return [function, read = std::move(read)]() mutable { std::apply(function, std::move(read)); };
    };
}

/// The parameters of a method or a lambda.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};

template <class Result, class Class, class... Parameters>
struct Signature<Result (Class::*)(Parameters...)> {
    template <class Owner, class F>
    static CallHandler Handler(Owner* owner, F function) {
        // A coroutine lambda reads its captures from the lambda object, which may be gone when it
        // resumes.
        static_assert(std::is_member_function_pointer_v<F> || std::is_void_v<Result>, "Bind coroutines as methods");
        // The owner is a plain pointer and must outlive both the handler and any call it has
        // returned.
        return MakeCallHandler<std::decay_t<Parameters>...>([owner, function](std::decay_t<Parameters>... arguments) {
            if constexpr (std::is_member_function_pointer_v<F>) {
                (owner->*function)(std::move(arguments)...);
            } else {
                (void)owner;
                function(std::move(arguments)...);
            }
        });
    }
};

template <class Result, class Class, class... Parameters>
struct Signature<Result (Class::*)(Parameters...) const> : Signature<Result (Class::*)(Parameters...)> {};

}  // namespace atrium::relay::detail
