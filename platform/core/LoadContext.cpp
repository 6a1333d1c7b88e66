/*
 * Holds the running state of one JSON read. Nested readers push path segments and pop them again,
 * so an error raised through Fail reports where reading stood. Deferred fixes wait until
 * RunDeferred, when they can find ids defined later in the file.
 */
#include "platform/core/LoadContext.h"

#include "platform/core/Runtime.h"

namespace platform {

std::string LoadContext::Path() const {
    std::string p;
    for (const auto& s : path_) {
        p += '/';
        p += s;
    }
    return p;
}

void LoadContext::RunDeferred() {
    // Fixes may add fixes (nested references); run until none are left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, since a fix that defers another can make the vector
        // reallocate.
        auto fix = std::move(deferred_[i]);
        fix();
    }
    deferred_.clear();
}

void LoadContext::DefineObject(const std::string& id, SceneObject* object) {
    if (!ids_.emplace(id, object).second) Fail("duplicate object id '" + id + "'");
}

SceneObject* LoadContext::FindObject(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

Asset* LoadContext::LoadAsset(const std::string& name) {
    if (!runtime_) Fail("asset references are not available here");
    try {
        return &runtime_->Assets().Load(name);
    } catch (const DataFileError&) {
        // Passed on unchanged so it keeps the file it names; other exceptions gain this file and
        // path through Fail.
        throw;
    } catch (const std::exception& e) {
        Fail(std::string("asset '") + name + "': " + e.what());
    }
}

SceneObject* LoadContext::LoadTemplate(const std::string& path) {
    if (!runtime_) Fail("template references are not available here");
    try {
        return &runtime_->Templates().Get(path);
    } catch (const DataFileError&) {
        throw;
    } catch (const std::exception& e) {
        Fail(std::string("template '") + path + "': " + e.what());
    }
}

}  // namespace platform
