// Formatting and reading fields must not touch the heap: the listing and the
// data files write hundreds of fields per output time. The test program counts
// every operator new made while a check is armed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Allocations made by `work` (run once beforehand so buffers reach their size).
template <class Work>
long allocations_of(Work&& work) {
    work();
    g_allocations = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_allocations;
}

// Keeps only the length of each record: the sink itself must not allocate.
struct LengthSink final : platform::RecordSink {
    std::size_t records = 0, chars = 0;
    void put_record(std::string_view r) override {
        ++records;
        chars += r.size();
    }
};

// Hands out one fixed record again and again without copying it.
struct RepeatSource final : platform::RecordSource {
    std::string_view text;
    explicit RepeatSource(std::string_view t) : text(t) {}
    bool next_record(std::string_view& r) override {
        r = text;
        return true;
    }
};

TEST(NoAllocation, BufferedWritesOfEveryFieldKind) {
    static const platform::Layout kGeneral("(1P,10G12.3)");
    static const platform::Layout kCsv("(F7.1,500(',',1P,E10.3))");
    static const platform::Layout kMixed("(1X,A8,I5,2X,'T=',F9.3,T40,L2,Z6,2P,F8.2,0P,D12.4,(1X,A4,I3))");
    platform::Array1<float, 200> v;
    for (int i = 1; i <= 200; ++i) v(i) = 3.7e-9f * static_cast<float>(i * i + 1) * (i % 3 == 0 ? -1.0f : 1.0f);
    const platform::FixedString<8> name("NO2");
    const platform::FixedString<4> tag("OH");
    std::string buffer;
    LengthSink sink;
    EXPECT_EQ(allocations_of([&] { platform::write_buffered(buffer, sink, kGeneral, v.from(1)); }), 0);
    EXPECT_EQ(allocations_of([&] { platform::write_buffered(buffer, sink, kCsv, 125.5f, v.from(1)); }), 0);
    EXPECT_EQ(allocations_of([&] {
                  platform::write_buffered(buffer, sink, kMixed, name, int32_t(42), 1.5f, true, int32_t(255), 0.125f,
                                           1.0e-30, tag, int16_t(7), tag, int16_t(-8));
              }),
              0);
    EXPECT_GT(sink.records, 0u);
}

// The record buffer of a plain write is made once per write (it grows only for
// records longer than a listing line, which a buffered write avoids).
TEST(NoAllocation, PlainWritesAllocateOncePerWriteWhateverTheFieldCount) {
    static const platform::Layout kCsv("(F7.1,500(',',1P,E10.3))");
    platform::Array1<float, 13> v;
    for (int i = 1; i <= 13; ++i) v(i) = static_cast<float>(i);
    LengthSink sink;
    const long few = allocations_of([&] { platform::write(sink, kCsv, 1.0f, platform::values(v.data(), 2)); });
    const long many = allocations_of([&] { platform::write(sink, kCsv, 1.0f, platform::values(v.data(), 13)); });
    EXPECT_LE(sink.chars / sink.records, 160u);
    EXPECT_EQ(few, 1);  // the record buffer: also shows the count is live
    EXPECT_EQ(many, few);
}

TEST(NoAllocation, ReadingNumericAndFixedTextFields) {
    static const platform::Layout kIn("(A8,I5,1P,E13.6,0P,F8.3,L2,10F6.2)");
    const std::string record = "NO2       12  1.500000E-03  -2.5   T" + std::string(60, ' ');
    RepeatSource source(record);
    platform::FixedString<8> name;
    int32_t n = 0;
    float x = 0.0f;
    double y = 0.0;
    bool flag = false;
    platform::Array1<float, 10> rest;
    platform::ReadStatus status = platform::ReadStatus::error;
    EXPECT_EQ(allocations_of([&] { status = platform::read(source, kIn, name, n, x, y, flag, rest.from(1)); }), 0);
    EXPECT_EQ(status, platform::ReadStatus::ok);
    EXPECT_EQ(name.trimmed(), "NO2");
    EXPECT_EQ(n, 12);
    EXPECT_FLOAT_EQ(x, 1.5e-3f);
    EXPECT_DOUBLE_EQ(y, -2.5);
    EXPECT_TRUE(flag);
}

}  // namespace

// Counting replacements of the global allocation functions for this program
// (malloc and free underneath, which the compiler cannot see pair up).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
