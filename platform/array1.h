#pragma once
// One-based arrays, so that indices in the code read like the tables they hold:
// C(IFACT+I) is element IFACT+I of C.  Bounds are checked when BOX_CHECK_BOUNDS
// is defined (debug and sanitizer builds); release builds index directly.
#include <cstddef>

namespace platform {

[[noreturn]] void index_fault(long index, long size);

#ifdef BOX_CHECK_BOUNDS
inline void check_index(long i, long n) {
    if (i < 1 || i > n) index_fault(i, n);
}
#else
inline void check_index(long, long) {}
#endif

// A one-based view of part of an array (for example "C from IFACT on").
template <class T>
class Span1 {
public:
    constexpr Span1() = default;
    constexpr Span1(T* first, int count) : p_(first), n_(count) {}
    T& operator()(int i) const {
        check_index(i, n_);
        return p_[i - 1];
    }
    Span1 from(int i) const {
        check_index(i, n_ + 1);
        return Span1(p_ + (i - 1), n_ - (i - 1));
    }
    T* data() const { return p_; }
    int size() const { return n_; }

private:
    T* p_ = nullptr;
    int n_ = 0;
};

template <class T, int N>
struct Array1 {
    static constexpr int capacity = N;
    T v[N]{};

    T& operator()(int i) {
        check_index(i, N);
        return v[i - 1];
    }
    const T& operator()(int i) const {
        check_index(i, N);
        return v[i - 1];
    }
    Span1<T> from(int i) {
        check_index(i, N + 1);
        return Span1<T>(v + (i - 1), N - (i - 1));
    }
    Span1<const T> from(int i) const {
        check_index(i, N + 1);
        return Span1<const T>(v + (i - 1), N - (i - 1));
    }
    Span1<T> all() { return Span1<T>(v, N); }
    T* data() { return v; }
    const T* data() const { return v; }
    void fill(const T& x) {
        for (auto& e : v) e = x;
    }
};

// Column-major two-dimensional array with one-based indices: A(I,J).
template <class T, int N, int M>
struct Array2 {
    static constexpr int rows = N;
    static constexpr int cols = M;
    T v[N * M]{};

    T& operator()(int i, int j) {
        check_index(i, N);
        check_index(j, M);
        return v[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * N];
    }
    const T& operator()(int i, int j) const {
        check_index(i, N);
        check_index(j, M);
        return v[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * N];
    }
    T* data() { return v; }
    const T* data() const { return v; }
    void fill(const T& x) {
        for (auto& e : v) e = x;
    }
};

}  // namespace platform
