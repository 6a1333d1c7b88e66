/*
 * Simulates files in memory so that tests can cut the power between any two steps of a save.
 * Written bytes move from a handle's buffer to the file's data on Flush or Close, and to its
 * durable copy on Sync; names become durable through SyncDirectory. Mutating calls first pass
 * through Step, which counts them and injects the chosen fault.
 */
#include "MemoryFileLayer.h"

#include <cerrno>

namespace savetest {

int MemoryFileLayer::Step() {
    if (dead_) return EIO;
    // The count runs over the layer's whole life, so a fault is placed relative to Steps().
    const int step = steps_++;
    if (step != failStep_) return 0;
    if (fault_ == Fault::Crash) dead_ = true;
    return fault_ == Fault::None ? 0 : err_;
}

void MemoryFileLayer::Crash() {
    visible_ = durable_;
    // Inodes are shared between both maps, so this rolls back the surviving files' contents in
    // place.
    for (auto& [path, inode] : visible_) inode->data = inode->durable;
    open_.clear();
    dead_ = false;
    fault_ = Fault::None;
    failStep_ = -1;
}

std::optional<std::string> MemoryFileLayer::Contents(const std::string& path) const {
    auto it = visible_.find(path);
    if (it == visible_.end()) return std::nullopt;
    return it->second->data;
}

void MemoryFileLayer::Put(const std::string& path, const std::string& contents) {
    auto inode = std::make_shared<Inode>(Inode{contents, contents});
    visible_[path] = inode;
    durable_[path] = inode;
}

int MemoryFileLayer::ReadFile(const std::string& path, std::string& out, size_t maxBytes) {
    if (dead_) return EIO;
    if (denyReads) return denyReads;
    auto it = visible_.find(path);
    if (it == visible_.end()) return ENOENT;
    // Checked before out is touched; a file of exactly maxBytes is still read.
    if (it->second->data.size() > maxBytes) return EFBIG;
    out = it->second->data;
    return 0;
}

bool MemoryFileLayer::Exists(const std::string& path) { return visible_.count(path) != 0; }

int MemoryFileLayer::Open(const std::string& path, Handle& handle) {
    if (int err = Step()) return err;
    // A new name enters just the visible map, so a crash before SyncDirectory loses the file.
    auto& slot = visible_[path];
    if (slot)
        slot->data.clear();  // truncate in place: the old data is lost once synced
    else
        slot = std::make_shared<Inode>();
    handle = next_++;
    open_[handle] = OpenFile{slot, {}};
    return 0;
}

int MemoryFileLayer::Write(Handle handle, const char* data, size_t size) {
    if (int err = Step()) return err;
    auto it = open_.find(handle);
    if (it == open_.end()) return EBADF;
    it->second.buffer.append(data, size);
    return 0;
}

int MemoryFileLayer::Flush(Handle handle) {
    if (int err = Step()) return err;
    auto it = open_.find(handle);
    if (it == open_.end()) return EBADF;
    // The buffer is kept whole, so repeated flushes write the full contents again.
    it->second.inode->data = it->second.buffer;
    return 0;
}

int MemoryFileLayer::Sync(Handle handle) {
    if (int err = Step()) return err;
    auto it = open_.find(handle);
    if (it == open_.end()) return EBADF;
    // Bytes still in the buffer are not included: Flush must come first.
    it->second.inode->durable = it->second.inode->data;
    return 0;
}

int MemoryFileLayer::Close(Handle handle) {
    if (int err = Step()) return err;
    auto it = open_.find(handle);
    if (it == open_.end()) return EBADF;
    it->second.inode->data = it->second.buffer;
    open_.erase(it);
    return 0;
}

int MemoryFileLayer::Rename(const std::string& from, const std::string& to) {
    if (int err = Step()) return err;
    auto it = visible_.find(from);
    if (it == visible_.end()) return ENOENT;
    visible_[to] = it->second;
    visible_.erase(from);
    return 0;
}

int MemoryFileLayer::SyncDirectory(const std::string&) {
    if (int err = Step()) return err;
    // Commits names, not contents: an entry can be durable while its file's data is not.
    durable_ = visible_;
    return 0;
}

int MemoryFileLayer::Remove(const std::string& path) {
    if (int err = Step()) return err;
    return visible_.erase(path) ? 0 : ENOENT;
}

int MemoryFileLayer::MakeDirectories(const std::string&) { return Step(); }

}  // namespace savetest
