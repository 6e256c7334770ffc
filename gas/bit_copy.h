// The bits of one value taken as another type of the same size. This is
// std::bit_cast where the standard library has it; libc++ before 14 (the
// one emscripten ships) lacks it, and there a copy of the bytes, which the
// compiler turns into the same single move, does the same.
#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

template <class To, class From>
To bit_copy(const From& from)
{
    static_assert(sizeof(To) == sizeof(From), "bit_copy needs types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}
