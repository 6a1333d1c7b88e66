// The real file system through stdio and POSIX calls.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/save/FileLayer.h"

namespace platform {

namespace {

// Handles are keys into a map of open stdio streams. The mutex guards the map and the counter, not
// the I/O, which runs after the lock is released; a handle must therefore not be closed while
// another thread is still using it.
class SystemFileLayer final : public FileLayer {
public:
    int ReadFile(const std::string& path, std::string& out, size_t maxBytes) override {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return errno;
        out.clear();
        char buffer[4096];
        size_t n;
        bool tooLarge = false;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            // out never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 5000, a
            // first chunk of 4096 leaves 904: a second chunk of 904 fits, one of 905 is too large.
            if (n > maxBytes - out.size()) {
                tooLarge = true;
                break;
            }
            out.append(buffer, n);
        }
        // EIO stands in when errno is 0, since returning 0 would mean success. A read error takes
        // precedence over the size limit.
        int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
        if (tooLarge && err == 0) {
            out.clear();
            err = EFBIG;
        }
        if (std::fclose(f) != 0 && err == 0) return errno ? errno : EIO;
        return err;
    }

    bool Exists(const std::string& path) override {
        struct stat st;
        // lstat does not follow links, so a dangling symbolic link still counts as an existing
        // name.
        return ::lstat(path.c_str(), &st) == 0;
    }

    int Open(const std::string& path, Handle& handle) override {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return errno;
        std::lock_guard lock(mutex_);
        // Numbers count up from 1 and are not reused after Close, so a stale handle gets EBADF
        // instead of reaching another file.
        handle = next_++;
        files_[handle] = f;
        return 0;
    }

    int Write(Handle handle, const char* data, size_t size) override {
        std::FILE* f = Find(handle);
        if (!f) return EBADF;
        if (size == 0) return 0;
        // Cleared so that a short write which sets no errno reports EIO, not a code left over from
        // an earlier call.
        errno = 0;
        if (std::fwrite(data, 1, size, f) != size) return errno ? errno : EIO;
        return 0;
    }

    int Flush(Handle handle) override {
        std::FILE* f = Find(handle);
        if (!f) return EBADF;
        if (std::fflush(f) != 0) return errno ? errno : EIO;
        return 0;
    }

    int Sync(Handle handle) override {
        std::FILE* f = Find(handle);
        if (!f) return EBADF;
        // fsync covers only what the kernel already holds, so Flush has to come first.
        if (::fsync(::fileno(f)) != 0) return errno;
        return 0;
    }

    int Close(Handle handle) override {
        std::FILE* f = nullptr;
        {
            std::lock_guard lock(mutex_);
            auto it = files_.find(handle);
            if (it == files_.end()) return EBADF;
            f = it->second;
            // Removed before fclose, which ends the stream even when it fails; a repeated Close
            // then gets EBADF and not a dangling pointer.
            files_.erase(it);
        }
        if (std::fclose(f) != 0) return errno ? errno : EIO;
        return 0;
    }

    int Rename(const std::string& from, const std::string& to) override {
        if (std::rename(from.c_str(), to.c_str()) != 0) return errno;
        return 0;
    }

    int SyncDirectory(const std::string& directory) override {
        // A read-only descriptor is enough for fsync, and O_DIRECTORY makes the open fail on
        // anything that is not a directory.
        const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int err = 0;
        if (::fsync(fd) != 0) err = errno;
        if (::close(fd) != 0 && err == 0) err = errno;
        return err;
    }

    int Remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) return errno;
        return 0;
    }

    int MakeDirectories(const std::string& directory) override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, and a directory that already
        // exists is not an error.
        std::filesystem::create_directories(directory, ec);
        return ec ? (ec.value() ? ec.value() : EIO) : 0;
    }

private:
    std::FILE* Find(Handle handle) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(handle);
        return it == files_.end() ? nullptr : it->second;
    }

    std::mutex mutex_;
    std::unordered_map<Handle, std::FILE*> files_;
    Handle next_ = 1;
};

}  // namespace

FileLayer& FileLayer::System() {
    static SystemFileLayer layer;
    return layer;
}

}  // namespace platform
