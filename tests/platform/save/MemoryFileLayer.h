#pragma once
// An in-memory file system with a power-loss model, and fault injection at
// any one step. What survives Crash(): directory entries as of the last
// directory sync, and file data as of each file's last sync.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/save/FileLayer.h"

namespace savetest {

class MemoryFileLayer : public platform::FileLayer {
public:
    enum class Fault { None, Error, Crash };

    // Fails the mutating step number `step` (0-based): Error fails only that
    // step with err; Crash fails it and every later call, as if the process
    // died there.
    void FailAt(int step, Fault fault, int err = EIO) {
        failStep_ = step;
        fault_ = fault;
        err_ = err;
    }
    // Power loss: unsynced data and unsynced directory changes are lost.
    void Crash();
    // Mutating steps taken so far.
    int Steps() const { return steps_; }

    std::optional<std::string> Contents(const std::string& path) const;
    void Put(const std::string& path, const std::string& contents);  // durable at once
    int denyReads = 0;  // errno for every read, 0: none

    int ReadFile(const std::string& path, std::string& out, size_t maxBytes) override;
    bool Exists(const std::string& path) override;
    int Open(const std::string& path, Handle& handle) override;
    int Write(Handle handle, const char* data, size_t size) override;
    int Flush(Handle handle) override;
    int Sync(Handle handle) override;
    int Close(Handle handle) override;
    int Rename(const std::string& from, const std::string& to) override;
    int SyncDirectory(const std::string& directory) override;
    int Remove(const std::string& path) override;
    int MakeDirectories(const std::string& directory) override;

private:
    struct Inode {
        std::string data;
        std::string durable;
    };
    struct OpenFile {
        std::shared_ptr<Inode> inode;
        std::string buffer;
    };
    // 0 to go on, an errno to fail this step.
    int Step();

    std::map<std::string, std::shared_ptr<Inode>> visible_;
    std::map<std::string, std::shared_ptr<Inode>> durable_;
    std::map<Handle, OpenFile> open_;
    Handle next_ = 1;
    int steps_ = 0;
    int failStep_ = -1;
    Fault fault_ = Fault::None;
    int err_ = EIO;
    bool dead_ = false;
};

}  // namespace savetest
