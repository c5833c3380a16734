#pragma once
// Records kept in memory: a sink that collects what a write produces and a source that
// hands out the lines of a text (internal files, tests, messages built before printing).
//
//   platform::StringSink sink;  platform::write(sink, kOut, x);  sink.lines();
//   platform::StringSource src("  1.5\n  2.5");  platform::read(src, kIn, a);
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records.h"

namespace platform {

// Collects records; clear() keeps the storage, so a sink reused for many writes stops
// allocating once it has held its largest set of records.
class StringSink final : public RecordSink {
public:
    void put_record(std::string_view record) override;
    void clear() { n_ = 0; }
    std::span<const std::string> records() const { return {store_.data(), n_}; }
    std::vector<std::string> lines() const { return {store_.begin(), store_.begin() + static_cast<std::ptrdiff_t>(n_)}; }
    std::size_t size() const { return n_; }

private:
    std::vector<std::string> store_;
    std::size_t n_ = 0;
};

// Hands out the records of a text split at its line ends (LF or CR LF), or of a list.
class StringSource final : public RecordSource {
public:
    explicit StringSource(std::string text);
    explicit StringSource(std::vector<std::string> records);
    bool next_record(std::string_view& record) override;

private:
    std::vector<std::string> records_;
    std::size_t next_ = 0;
};

}  // namespace platform
