#pragma once
// One data asset file ({"type": "...", fields...}) edited in the inspector
// beside a level: its fields by registration, an undo history of its own,
// and saving that keeps the file's text wherever a value did not change.

#include <memory>
#include <string>
#include <vector>

#include "platform/editor/SceneDocument.h"

namespace platform {
struct TypeInfo;
}

namespace platform::editor {

class AssetDocument {
public:
    // The asset's file as the asset store finds it (data/<name>.json, then
    // resources/<name>.json, then <name>.json); throws DataFileError when
    // there is none or it is not a registered asset type.
    static std::unique_ptr<AssetDocument> Open(const std::string& assetRoot, const std::string& name);

    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }  // relative to the asset root
    const TypeInfo& Type() const { return *type_; }
    // Every registered field, as the asset will have it.
    Json Values() const;
    // A field set back to the type's default is left out of the file.
    void Set(const std::string& field, const Json& value);
    bool Undo();
    bool Redo();
    bool IsModified() const { return root_ != saved_; }
    std::string Text() const;
    // Empty on success, else what went wrong.
    std::string Save();

private:
    std::string root_path_;
    std::string name_, file_;
    const TypeInfo* type_ = nullptr;
    Json root_, saved_;
    std::shared_ptr<const JsonLayout> layout_;
    std::vector<Json> undo_, redo_;
};

}  // namespace platform::editor
