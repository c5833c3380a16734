/*
 * Keeps records in memory: the sink stores each one as a string, the source hands out views of its
 * own strings in order.
 */
#include "platform/string_records.h"

namespace platform {

void StringSink::put_record(std::string_view record) {
    // A string already in store_ is overwritten; one is added only when n_ has reached the end.
    if (n_ == store_.size()) store_.emplace_back();
    store_[n_++].assign(record);
}

StringSource::StringSource(std::string text) {
    std::size_t start = 0;
    // "A\r\nB\n" gives "A" and "B"; an empty text gives one empty record.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::size_t len = end - start;
        if (len > 0 && text[start + len - 1] == '\r') --len;
        // A final line end closes the last record; it does not open another.
        if (!(last && start == text.size() && start > 0)) records_.push_back(text.substr(start, len));
        if (last) break;
        start = end + 1;
    }
}

StringSource::StringSource(std::vector<std::string> records) : records_(std::move(records)) {}

bool StringSource::next_record(std::string_view& record) {
    if (next_ >= records_.size()) return false;
    record = records_[next_++];
    return true;
}

}  // namespace platform
