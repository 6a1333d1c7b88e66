#pragma once
// State of one file being read: its name, the JSON path being read (for error
// messages), the objects it defines by id, and the reference fixes that run
// once the whole tree exists.

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/KeptAllocator.h"

namespace platform {

class Object;
class SceneObject;
class Asset;
class Runtime;

class LoadContext {
public:
    LoadContext(Runtime* runtime, std::string file) : runtime_(runtime), file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    Runtime* GetRuntime() const { return runtime_; }

    std::string Path() const;
    void PushPath(const std::string& segment) { path_.push_back(segment); }
    void PushPath(size_t index) { path_.push_back(std::to_string(index)); }
    void PopPath() { path_.pop_back(); }

    [[noreturn]] void Fail(const std::string& problem) const { throw DataFileError(file_, Path(), problem); }
    [[noreturn]] void FailAt(const std::string& path, const std::string& problem) const {
        throw DataFileError(file_, path, problem);
    }

    // Runs after every object of the file exists, in the order deferred.
    void Defer(std::function<void()> fix) { deferred_.push_back(std::move(fix)); }
    void RunDeferred();

    void DefineObject(const std::string& id, SceneObject* object);
    SceneObject* FindObject(const std::string& id) const;

    // Loaded once per run; errors name the asset's own file.
    Asset* LoadAsset(const std::string& name);
    // Template root (inert), loaded once per run.
    SceneObject* LoadTemplate(const std::string& path);

private:
    Runtime* runtime_;
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::function<void()>> deferred_;
    std::unordered_map<std::string, SceneObject*> ids_;
};

// Pushes one JSON path segment for the lifetime of the scope.
class PathScope {
public:
    template <class S>
    PathScope(LoadContext& ctx, const S& segment) : ctx_(ctx) {
        ctx_.PushPath(segment);
    }
    ~PathScope() { ctx_.PopPath(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx_;
};

// Maps objects of a copied subtree to their copies, so references inside the
// copy point at the copy's own objects; references outside are kept. A flat
// list sorted on first look-up: Clear keeps its room, so a context that is
// reused (a pool resetting its copies) allocates nothing once it has grown.
class CopyContext {
public:
    // Each source is mapped once.
    void Map(const Object* source, Object* copy) {
        pairs_.push_back({source, copy});
        sorted_ = false;
    }
    void Reserve(size_t n) { pairs_.reserve(n); }
    Object* Find(const Object* source) const {
        if (!sorted_) {
            std::sort(pairs_.begin(), pairs_.end(),
                             [](const Pair& a, const Pair& b) { return a.first < b.first; });
            sorted_ = true;
        }
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), source,
                                   [](const Pair& p, const Object* s) { return p.first < s; });
        return it == pairs_.end() || it->first != source ? nullptr : it->second;
    }
    void Clear() {
        pairs_.clear();
        sorted_ = true;
    }

private:
    using Pair = std::pair<const Object*, Object*>;
    mutable KeptVector<Pair> pairs_;
    mutable bool sorted_ = true;
};

}  // namespace platform
