/*
 * Opens one data asset file, edits its fields in memory and writes it back. The JSON root holds
 * just what the file sets; defaults taken from a freshly created asset fill the gaps in Values and
 * decide which keys Set leaves out. Each edit stores a whole copy of the previous root, which Undo
 * and Redo swap with the current one. The layout scanned from the file's text goes with the root
 * into the writer, and a successful save refreshes it.
 */
#include "platform/editor/AssetDocument.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Asset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"
#include "platform/editor/TextFileWriter.h"

namespace fs = std::filesystem;

namespace platform::editor {

namespace {

// [Limit: asset edits kept for undo.]
constexpr size_t kMaxAssetUndo = 200;

// Asks a new asset to write out each field and caches the result by type name. The returned
// reference stays good because a std::map never moves its elements. A type without createAsset
// gets null for each field.
const Json& AssetDefaults(const TypeInfo& info) {
    static std::map<std::string, Json> cache;
    if (auto it = cache.find(info.name); it != cache.end()) return it->second;
    Json out = Json::object();
    std::unique_ptr<Asset> fresh = info.createAsset ? info.createAsset() : nullptr;
    for (const FieldInfo& f : info.fields) {
        if (!fresh) {
            out[f.name] = nullptr;
            continue;
        }
        nlohmann::json v;
        f.write(f.Self(*fresh), v);
        // The field writer fills a plain nlohmann::json, so the value passes through text to
        // become the editor's Json.
        out[f.name] = Json::parse(v.dump());
    }
    if (fresh) fresh->MarkDead();
    return cache.emplace(info.name, std::move(out)).first->second;
}

}  // namespace

std::unique_ptr<AssetDocument> AssetDocument::Open(const std::string& assetRoot, const std::string& name) {
    // Joining an absolute path to the root would discard the root, and ".." could climb out of it.
    if (name.empty() || name.find("..") != std::string::npos || fs::path(name).is_absolute())
        throw ArgumentException("Bad asset name '" + name + "'.");
    std::string rel;
    std::error_code ec;
    for (const std::string& candidate : {"data/" + name + ".json", "resources/" + name + ".json", name + ".json"})
        if (fs::is_regular_file(fs::path(assetRoot) / candidate, ec)) {
            rel = candidate;
            break;
        }
    if (rel.empty()) throw DataFileError(name + ".json", "", "no data asset of this name");
    std::ifstream in(fs::path(assetRoot) / rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto d = std::make_unique<AssetDocument>();
    d->root_path_ = assetRoot;
    d->name_ = name;
    d->file_ = rel;
    d->root_ = ParseOrderedJson(text.str(), rel);
    if (!d->root_.is_object() || !d->root_.contains("type") || !d->root_["type"].is_string())
        throw DataFileError(rel, "/type", "a data asset names its registered type");
    d->type_ = TypeRegistry::Instance().Find(d->root_["type"].get<std::string>());
    if (!d->type_ || d->type_->kind != TypeKind::Asset)
        throw DataFileError(rel, "/type", "unknown asset type '" + d->root_["type"].get<std::string>() + "'");
    d->saved_ = d->root_;
    d->layout_ = std::make_shared<const JsonLayout>(JsonLayout::Scan(text.str(), d->root_));
    return d;
}

Json AssetDocument::Values() const {
    Json v = AssetDefaults(*type_);
    for (auto it = root_.begin(); it != root_.end(); ++it)
        if (it.key() != "type") v[it.key()] = it.value();
    return v;
}

void AssetDocument::Set(const std::string& field, const Json& value) {
    if (!type_->FindField(field)) throw ArgumentException("'" + field + "' is not a field of " + type_->name + ".");
    Json after = root_;
    const Json& defaults = AssetDefaults(*type_);
    // With a default of 5, setting 5 removes the key and setting 7 stores it. A null is stored
    // even when the default is null.
    if (defaults.contains(field) && defaults[field] == value && !value.is_null())
        after.erase(field);
    else
        after[field] = value;
    if (after == root_) return;
    undo_.push_back(std::move(root_));
    if (undo_.size() > kMaxAssetUndo) undo_.erase(undo_.begin());
    redo_.clear();
    root_ = std::move(after);
}

bool AssetDocument::Undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(root_));
    root_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool AssetDocument::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(root_));
    root_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

std::string AssetDocument::Text() const { return WriteReadableJson(root_, layout_.get()); }

std::string AssetDocument::Save() {
    const std::string text = Text();
    std::string error = WriteTextFileAtomically((fs::path(root_path_) / file_).string(), text, file_);
    // After a failed write saved_ and layout_ keep describing the last good state, so IsModified
    // does not change its answer.
    if (error.empty()) {
        saved_ = root_;
        layout_ = std::make_shared<const JsonLayout>(JsonLayout::Scan(text, root_));
    }
    return error;
}

}  // namespace platform::editor
