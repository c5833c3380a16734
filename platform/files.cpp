/*
 * Wraps POSIX file calls behind the name rules and the open statuses. FileHandle owns one
 * descriptor and holds no position: reads and writes take an explicit offset, so the buffered
 * classes above it keep track of where they stand. Opening records the path and the scratch flag,
 * which closing later uses to decide whether the file is deleted. Failures come back as return
 * values, except in rename_file, which ends the program.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/names.h"
#include "platform/stop.h"

namespace platform {

namespace {

std::string errno_text(int e) { return std::strerror(e); }

}  // namespace

bool file_exists(std::string_view name) {
    const std::string path = existing_name(name);
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool remove_file(std::string_view name) {
    const std::string path = existing_name(name);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool try_rename_file(std::string_view from, std::string_view to) {
    const std::string a = existing_name(from);
    // The target is replaced under the name it already has, else created as given.
    const std::string b = existing_name(to);
    return !a.empty() && !b.empty() && std::rename(a.c_str(), b.c_str()) == 0;
}

bool copy_permissions(std::string_view from, std::string_view to) {
    const std::string a = existing_name(from);
    const std::string b = existing_name(to);
    struct stat st;
    // The mask passes on only the nine permission bits, not set-user-ID, set-group-ID or sticky.
    return ::stat(a.c_str(), &st) == 0 && ::chmod(b.c_str(), st.st_mode & 0777) == 0;
}

void rename_file(std::string_view from, std::string_view to) {
    if (!try_rename_file(from, to)) {
        // errno is saved before the strings are built, since allocating them may change it.
        const int e = errno;
        file_failure("rename", std::string(from) + "\" to \"" + std::string(to), errno_text(e));
    }
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) close(Disposition::standard);
}

FileHandle::FileHandle(FileHandle&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)),
      path_(std::move(o.path_)),
      error_(std::move(o.error_)),
      read_only_(o.read_only_),
      scratch_(o.scratch_) {}

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
    if (this != &o) {
        // The file held so far is closed under its own path and scratch flag, so this must come
        // before they are overwritten.
        if (fd_ >= 0) close(Disposition::standard);
        fd_ = std::exchange(o.fd_, -1);
        path_ = std::move(o.path_);
        error_ = std::move(o.error_);
        read_only_ = o.read_only_;
        scratch_ = o.scratch_;
    }
    return *this;
}

bool FileHandle::open(std::string_view name, FileStatus status, FileAccess access) {
    if (fd_ >= 0) close(Disposition::standard);
    error_.clear();
    const bool creates = status == FileStatus::new_file || status == FileStatus::scratch;
    // A file about to be created takes its name from local_name; the other statuses look for an
    // existing one first.
    path_ = creates ? local_name(name) : existing_name(name);
    read_only_ = access == FileAccess::read_only;
    scratch_ = status == FileStatus::scratch;
    if (path_.empty()) {
        error_ = "no file name";
        return false;
    }
    int flags = O_CLOEXEC;
    mode_t mode = 0666;
    switch (status) {
        case FileStatus::existing:
            flags |= read_only_ ? O_RDONLY : O_RDWR;
            break;
        case FileStatus::new_file:
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
        case FileStatus::unknown: {
            // Read-only needs write access only to create a missing file.
            struct stat st;
            const bool there = ::stat(path_.c_str(), &st) == 0;
            // The condition groups as (read_only_ && there). A missing file is opened read-write
            // even for a reader, because it has to be created; read_only_ still records what the
            // caller asked for.
            flags |= read_only_ && there ? O_RDONLY : O_RDWR | O_CREAT;
            break;
        }
        case FileStatus::scratch:
            // Whatever stands at the name (a planted link included) goes first;
            // the exclusive create then refuses anything that appears meanwhile.
            if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
                error_ = errno_text(errno);
                return false;
            }
            flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
            mode = 0600;
            break;
    }
    const int fd = ::open(path_.c_str(), flags, mode);
    if (fd < 0) {
        error_ = errno_text(errno);
        return false;
    }
    struct stat st;
    // POSIX lets a directory be opened read-only, so it is turned away here. fd_ is set only after
    // this check, and a failed open leaves the handle closed.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        error_ = "is a directory";
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FileHandle::close(Disposition disposition) {
    if (fd_ < 0) return;
    ::close(fd_);
    // With fd_ at -1 a second close does nothing, so the destructor may follow an explicit close.
    fd_ = -1;
    const bool drop = disposition == Disposition::remove || (disposition == Disposition::standard && scratch_);
    // The name is removed by path after the descriptor is gone; keep spares even a scratch file.
    if (drop) ::unlink(path_.c_str());
}

bool FileHandle::write_at(std::int64_t offset, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    // pwrite may take only part of the data. If 6 of 10 bytes go out, pointer and offset move on
    // by 6 and the loop writes the other 4.
    while (n > 0) {
        const ssize_t k = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
        if (k < 0) {
            // A signal that interrupts the call before anything is transferred is no failure; the
            // same piece is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += k;
        n -= static_cast<std::size_t>(k);
        offset += k;
    }
    return true;
}

long FileHandle::read_at(std::int64_t offset, void* data, std::size_t n) {
    char* p = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t k = ::pread(fd_, p + got, n - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (k < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // Zero bytes means the end of the file, so the caller gets a short count rather than an
        // error.
        if (k == 0) break;
        got += static_cast<std::size_t>(k);
    }
    return static_cast<long>(got);
}

// An offset beyond the end lengthens the file with zero bytes instead of cutting it.
bool FileHandle::cut_at(std::int64_t offset) { return ::ftruncate(fd_, static_cast<off_t>(offset)) == 0; }

std::int64_t FileHandle::file_size() {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

}  // namespace platform
