#pragma once
// Walks a Layout item by item for the writer and the reader: groups are entered, repeated
// and left here; the caller acts on every other item (and on its repeat count).
#include "platform/format_layout.h"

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

}  // namespace platform
