#pragma once

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>

#include <optional>
#include <string>
#include <string_view>

/// Declares the names of an enum, beside it at namespace scope: `ATRIUM_ENUM_NAMES(Side, Left, Right)`.
#define ATRIUM_ENUM_NAMES(...) BOOST_DESCRIBE_ENUM(__VA_ARGS__)

namespace atrium::inline base {

/// Calls `visit(value, name)` for each enumerator, in order.
template <class E, class Visitor>
void ForEachEnumerator(Visitor visit) {
    [&]<template <class...> class List, class... Each>(List<Each...>) {
        (visit(Each::value, std::string_view(Each::name)), ...);
    }(boost::describe::describe_enumerators<E>());
}

/// The first name of a value, or its number when it has none.
template <class E>
std::string EnumName(E value) {
    std::string found;
    ForEachEnumerator<E>([&](E each, std::string_view name) {
        if (each == value && found.empty()) found = name;
    });
    return found.empty() ? std::to_string(static_cast<long long>(value)) : found;
}

template <class E>
std::optional<E> ParseEnum(std::string_view text) {
    std::optional<E> found;
    ForEachEnumerator<E>([&](E each, std::string_view name) {
        if (name == text) found = each;
    });
    return found;
}

}  // namespace atrium::inline base
