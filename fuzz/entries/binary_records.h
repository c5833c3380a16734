#pragma once
// Binary record files of both forms (the input is the file: 0xFC escaped,
// 0xFD length-framed, anything else refused): records read into changing sets
// of variables until the end, again after a rewind, a record written into the
// middle of the file, and the same bytes read as a byte stream.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "textinput/records.h"

namespace fuzz {

namespace records_entry {

// One record into variables chosen by its number.
inline textinput::ReadStatus read_one(textinput::RecordFile& f, int k) {
    int16_t n = 0;
    int32_t n4 = 0;
    float x = 0.0f;
    double d = 0.0;
    bool b = false;
    platform::FixedString<8> name;
    platform::Array1<float, 5> v{};
    platform::Array1<platform::FixedString<16>, 3> names;
    switch (k % 5) {
        case 0: return f.read(n, x, name);
        case 1: return f.read(v.from(1));
        case 2: return f.read();
        case 3: return f.read(d, n4, b);
        default: return f.read(n, names);
    }
}

// Every record to the end; an input of `size` bytes cannot hold more than size + 1.
inline void read_to_end(textinput::RecordFile& f, std::size_t size) {
    for (std::size_t k = 0;; ++k) {
        if (k > size + 1) fault("records keep coming past the end of the file");
        if (read_one(f, static_cast<int>(k)) == textinput::ReadStatus::end) return;
    }
}

}  // namespace records_entry

inline void fuzz_binary_records(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    const std::string name = ctx.dir.path("CALC0001.CDT");
    ctx.dir.write("CALC0001.CDT", data);
    ends_normally([&] {
        textinput::RecordFile f;
        if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) return;
        records_entry::read_to_end(f, data.size());
        f.rewind();
        int16_t n = 0;
        float x = 0.0f;
        while (f.read_or_end(n, x)) {
        }
    });
    ends_normally([&] {
        textinput::RecordFile f;
        if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_write)) return;
        (void)records_entry::read_one(f, 0);
        f.write(int16_t{7}, 1.5f, platform::FixedString<8>("NO2"));
        f.rewind();
        records_entry::read_to_end(f, data.size() + 32);
    });
    ends_normally([&] {
        textinput::RecordFile f;
        if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::append)) return;
        f.write(int16_t{8}, 2.5);
        f.rewind();
        records_entry::read_to_end(f, data.size() + 32);
    });
    ends_normally([&] {
        textinput::ByteStream bs;
        if (!bs.try_open(name, platform::FileStatus::existing)) return;
        int16_t k = 0;
        platform::FixedString<8> title;
        std::int64_t pos = data.size() > 2 ? static_cast<unsigned char>(data[1]) - 8 : 1;
        for (int i = 0; i < 8; ++i) {
            (void)bs.read_at(pos, k, title);
            (void)bs.read(k);
            pos = bs.position() + k % 64;
        }
    });
}

}  // namespace fuzz
