#pragma once
// Walks a Layout item by item for the writer and the reader: groups are entered, repeated
// and left here; the caller acts on every other item (and on its repeat count). The value
// list is walked element by element alongside it.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/format_layout.h"
#include "platform/format_values.h"

namespace platform {

class LayoutCursor {
public:
    explicit LayoutCursor(const Layout& layout) : items_(layout.items()), reversion_(layout.reversion_point()) {}

    // The next item to act on, or nullptr when the layout is used up.
    const EditItem* next() {
        for (;;) {
            if (i_ >= static_cast<int>(items_.size())) return nullptr;
            const EditItem& it = items_[static_cast<std::size_t>(i_)];
            if (it.kind == EditKind::GroupOpen) {
                if (it.repeat == 0) {
                    i_ = it.match + 1;
                    continue;
                }
                levels_[depth_++] = Level{i_, it.repeat};
                ++i_;
                continue;
            }
            if (it.kind == EditKind::GroupClose) {
                Level& top = levels_[depth_ - 1];
                if (--top.left > 0) {
                    i_ = top.open + 1;
                } else {
                    --depth_;
                    ++i_;
                }
                continue;
            }
            ++i_;
            return &it;
        }
    }

    // Start again at the layout's last top-level group.
    void revert() {
        i_ = reversion_;
        depth_ = 0;
    }

private:
    struct Level {
        int open;
        int left;
    };
    const std::vector<EditItem>& items_;
    int reversion_;
    int i_ = 0;
    int depth_ = 0;
    Level levels_[kMaxGroupDepth]{};
};

// One element of the value list: a value of the writer or a target of the reader.
struct ValueElement {
    ValueType type;
    const void* p;
    int len;
};

// The elements of the value list in order; arrays are expanded, empty ones skipped.
class ElementCursor {
public:
    explicit ElementCursor(std::span<const ValueRef> v) : v_(v) { skip_empty(); }
    bool more() const { return i_ < v_.size(); }
    ValueElement next() {
        const ValueRef& r = v_[i_];
        const ValueElement e{r.type, static_cast<const char*>(r.p) + static_cast<std::ptrdiff_t>(j_) * r.stride, r.len};
        if (++j_ >= r.count) {
            ++i_;
            j_ = 0;
            skip_empty();
        }
        return e;
    }

private:
    void skip_empty() {
        while (i_ < v_.size() && v_[i_].count <= 0) ++i_;
    }
    std::span<const ValueRef> v_;
    std::size_t i_ = 0;
    int j_ = 0;
};

// A layout that does not fit its values is a fault of the program, not of the data.
[[noreturn]] inline void layout_mismatch(const Layout& layout, const char* what) {
    throw std::logic_error("record layout \"" + layout.source() + "\": " + what);
}

inline bool is_integer(ValueType t) { return t == ValueType::i16 || t == ValueType::i32; }
inline bool is_real(ValueType t) { return t == ValueType::f32 || t == ValueType::f64; }

}  // namespace platform
