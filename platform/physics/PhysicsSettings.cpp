/*
 * Holds the layer names, the table of colliding layers and the query defaults, and fills them from
 * JSON. Load builds a fresh object, reads the names first and then the settings that refer to
 * layers by name, and replaces the current settings only at the end. An error therefore throws
 * with the old settings intact, and a successful load returns each setting the file leaves out to
 * its default.
 */
#include "platform/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace platform {

PhysicsSettings::PhysicsSettings() {
    collides_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        throw ArgumentOutOfRangeException("Layer must be between 0 and 31.");
    if (collide) {
        // Both directions are written, because the table is read from either layer's side and must
        // stay symmetric. Blocking layers 2 and 8 clears bit 8 of row 2 and bit 2 of row 8.
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
}

const std::string& PhysicsSettings::LayerName(int layer) const {
    // A static string, since the function returns a reference and needs something to refer to for
    // an index out of range.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? names_[layer] : none;
}

int PhysicsSettings::LayerIndex(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

uint32_t PhysicsSettings::MaskOf(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (auto n : names) {
        const int i = LayerIndex(n);
        // One unknown name rejects the whole list; no partial mask is returned.
        if (i < 0) throw ArgumentException("Unknown layer '" + std::string(n) + "'.");
        mask |= 1u << i;
    }
    return mask;
}

void PhysicsSettings::LoadFile(const std::string& path) { Load(ReadJsonFile(path), path); }

void PhysicsSettings::Load(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw DataFileError(file, "/", "expected an object");
    PhysicsSettings s;
    // Looks names up in s, the settings being read, not in the current ones, so it may be used
    // only after the layers have been read.
    auto layerOf = [&](const nlohmann::json& v, const std::string& path) {
        if (!v.is_string()) throw DataFileError(file, path, "expected a layer name");
        const int i = s.LayerIndex(v.get<std::string>());
        if (i < 0) throw DataFileError(file, path, "unknown layer '" + v.get<std::string>() + "'");
        return i;
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = it.key();
        const auto& v = it.value();
        const std::string path = "/" + key;
        if (key == "gravity") {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                throw DataFileError(file, path, "expected an array of 3 numbers");
            s.gravity_ = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        } else if (key == "layers") {
            if (!v.is_object()) throw DataFileError(file, path, "expected an object of index: name");
            for (auto l = v.begin(); l != v.end(); ++l) {
                int index = -1;
                try {
                    size_t used = 0;
                    index = std::stoi(l.key(), &used);
                    // stoi stops at the first character it cannot use: "8x" gives 8 with one
                    // character used. Comparing the lengths rejects such keys, and text or
                    // overflow arrives in the catch as an exception.
                    if (used != l.key().size()) index = -1;
                } catch (const std::exception&) {
                    index = -1;
                }
                if (index < 0 || index >= kLayerCount)
                    throw DataFileError(file, path + "/" + l.key(), "layer index must be 0..31");
                if (!l.value().is_string()) throw DataFileError(file, path + "/" + l.key(), "expected a name");
                const std::string name = l.value().get<std::string>();
                // "Default" already names layer 0, so giving it to another layer fails unless
                // layer 0 was renamed first. Repeating a layer's own name is accepted.
                const int existing = s.LayerIndex(name);
                if (existing >= 0 && existing != index)
                    throw DataFileError(file, path + "/" + l.key(), "layer name '" + name + "' is used twice");
                s.names_[index] = name;
            }
        } else if (key == "blockedPairs" || key == "queryExcludedLayers" || key == "queriesHitTriggers") {
            continue;  // read after the names are known
        } else {
            // A misspelled key is reported with its path instead of being ignored.
            throw DataFileError(file, path, "unknown setting");
        }
    }
    if (auto it = j.find("blockedPairs"); it != j.end()) {
        if (!it->is_array()) throw DataFileError(file, "/blockedPairs", "expected an array of name pairs");
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& p = (*it)[i];
            const std::string path = "/blockedPairs/" + std::to_string(i);
            if (!p.is_array() || p.size() != 2) throw DataFileError(file, path, "expected [layer, layer]");
            // Naming the same layer twice stops that layer from colliding with itself.
            s.SetLayersCollide(layerOf(p[0], path + "/0"), layerOf(p[1], path + "/1"), false);
        }
    }
    if (auto it = j.find("queryExcludedLayers"); it != j.end()) {
        if (!it->is_array()) throw DataFileError(file, "/queryExcludedLayers", "expected an array of names");
        for (size_t i = 0; i < it->size(); ++i)
            s.defaultQueryLayers_ &= ~(1u << layerOf((*it)[i], "/queryExcludedLayers/" + std::to_string(i)));
    }
    if (auto it = j.find("queriesHitTriggers"); it != j.end()) {
        // Only true and false are accepted; a number such as 1 is an error.
        if (!it->is_boolean()) throw DataFileError(file, "/queriesHitTriggers", "expected a boolean");
        s.queriesHitTriggers_ = it->get<bool>();
    }
    *this = s;
}

}  // namespace platform
