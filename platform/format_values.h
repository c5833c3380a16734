#pragma once
// Typed references to the values of one formatted write or the targets of one formatted read.
// Callers do not use these directly: platform::write / platform::read build them from their
// arguments.  Arrays are passed as one-based views and are expanded element by element:
//
//   platform::write(sink, kOut, name, platform::values(&C(1), n), A.from(3), T.all());
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace platform {

enum class ValueType : uint8_t { i16, i32, f32, f64, boolean, text, string };

// `count` elements from `p`, `stride` bytes apart; texts are `len` characters long
// (`string` is a std::string target of a read).
struct ValueRef {
    ValueType type;
    const void* p;
    int count;
    int stride;
    int len;
};

// A (pointer, count) array as a one-based view.
template <class T>
Span1<const T> values(const T* first, int count) {
    return Span1<const T>(first, count);
}

namespace format_detail {

template <class T>
struct element_type_of;
template <> struct element_type_of<int16_t> { static constexpr ValueType type = ValueType::i16; };
template <> struct element_type_of<int32_t> { static constexpr ValueType type = ValueType::i32; };
template <> struct element_type_of<float> { static constexpr ValueType type = ValueType::f32; };
template <> struct element_type_of<double> { static constexpr ValueType type = ValueType::f64; };
template <> struct element_type_of<bool> { static constexpr ValueType type = ValueType::boolean; };

template <class T>
ValueRef array_ref(const T* p, int n) {
    return ValueRef{element_type_of<T>::type, p, n, static_cast<int>(sizeof(T)), 0};
}
template <int N>
ValueRef array_ref(const FixedString<N>* p, int n) {
    return ValueRef{ValueType::text, p, n, static_cast<int>(sizeof(FixedString<N>)), N};
}

inline ValueRef ref(const int16_t& v) { return array_ref(&v, 1); }
inline ValueRef ref(const int32_t& v) { return array_ref(&v, 1); }
inline ValueRef ref(const float& v) { return array_ref(&v, 1); }
inline ValueRef ref(const double& v) { return array_ref(&v, 1); }
inline ValueRef ref(const bool& v) { return array_ref(&v, 1); }
inline ValueRef ref(std::string_view s) { return ValueRef{ValueType::text, s.data(), 1, 0, static_cast<int>(s.size())}; }
inline ValueRef ref(const std::string& s) { return ref(std::string_view(s)); }
inline ValueRef ref(const char* s) { return ref(std::string_view(s)); }
template <int N>
ValueRef ref(const FixedString<N>& s) { return array_ref(&s, 1); }
template <class T>
ValueRef ref(Span1<T> s) { return array_ref(static_cast<const std::remove_const_t<T>*>(s.data()), s.size()); }
template <class T, int N>
ValueRef ref(const Array1<T, N>& a) { return array_ref(a.data(), N); }

// Read targets: the same references, through which the reader stores.
inline ValueRef target(int16_t& v) { return ref(v); }
inline ValueRef target(int32_t& v) { return ref(v); }
inline ValueRef target(float& v) { return ref(v); }
inline ValueRef target(double& v) { return ref(v); }
inline ValueRef target(bool& v) { return ref(v); }
inline ValueRef target(std::string& s) { return ValueRef{ValueType::string, &s, 1, 0, 0}; }
template <int N>
ValueRef target(FixedString<N>& s) { return array_ref(&s, 1); }
template <class T>
ValueRef target(Span1<T> s) {
    static_assert(!std::is_const_v<T>, "read into a read-only view");
    return ref(s);
}
template <class T, int N>
ValueRef target(Array1<T, N>& a) { return ref(a); }

}  // namespace format_detail
}  // namespace platform
