#pragma once
// Where formatted records go to and come from: text files, the console and
// internal strings all speak these two interfaces.
#include <string_view>

namespace platform {

struct RecordSink {
    virtual void put_record(std::string_view record) = 0;

protected:
    ~RecordSink() = default;
};

struct RecordSource {
    // Next record into `record` (valid until the next call); false at the end.
    virtual bool next_record(std::string_view& record) = 0;

protected:
    ~RecordSource() = default;
};

}  // namespace platform
