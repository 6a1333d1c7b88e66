#pragma once
// The file operations the save store is built from, one call per step, so
// tests can fail or "crash" any single step. Every call returns 0 or an
// errno value; nothing throws.

#include <cstddef>
#include <string>

namespace platform {

class FileLayer {
public:
    using Handle = int;

    virtual ~FileLayer() = default;

    // Whole file into out; ENOENT when it does not exist, EFBIG when it holds
    // more than maxBytes (reading stops there, so a huge file costs no more
    // than the limit; out is then left empty).
    virtual int ReadFile(const std::string& path, std::string& out, size_t maxBytes) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Creates or truncates a file for writing.
    virtual int Open(const std::string& path, Handle& handle) = 0;
    // All of data, or an error (short writes are retried inside).
    virtual int Write(Handle handle, const char* data, size_t size) = 0;
    // User-space buffers to the kernel.
    virtual int Flush(Handle handle) = 0;
    // Kernel buffers to the device.
    virtual int Sync(Handle handle) = 0;
    virtual int Close(Handle handle) = 0;
    // Atomically replaces to with from.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Makes renames and creations inside the directory durable.
    virtual int SyncDirectory(const std::string& directory) = 0;
    virtual int Remove(const std::string& path) = 0;
    virtual int MakeDirectories(const std::string& directory) = 0;

    // The process's real file system (POSIX).
    static FileLayer& System();
};

}  // namespace platform
