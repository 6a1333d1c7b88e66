#pragma once
// The sounds of a run: definitions from a JSON bank file and their clips,
// decoded once at the mixer's rate and kept for the whole run.
//
//   {"voices": 16, "masterVolume": 1.0,
//    "sounds": {"tick": {"file": "tick.wav", "volume": 0.5, "cooldown": 0.05,
//                        "pitchVariation": 0.05, "volumeVariation": 0.1}}}

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundDef.h"

namespace platform {

class SoundBank {
public:
    // Most sounds a bank may name.
    static constexpr size_t kMaxSounds = 256;

    // Reads assetRoot/relPath and decodes every clip at sampleRate. A bad
    // file, field or clip throws DataFileError naming relPath and the field.
    static SoundBank Load(const std::string& assetRoot, const std::string& relPath, int sampleRate);

    // -1 when the bank has no such sound.
    int32_t Find(const std::string& name) const;
    size_t Size() const { return defs_.size(); }
    const SoundDef& Def(int32_t id) const { return defs_.at(static_cast<size_t>(id)); }
    const SoundClip& Clip(int32_t id) const { return *clips_.at(static_cast<size_t>(id)); }

    // Bank-wide settings (see AudioMixer for their limits).
    int voices = 16;
    float masterVolume = 1.0f;

private:
    std::vector<SoundDef> defs_;
    std::vector<std::shared_ptr<const SoundClip>> clips_;
    std::unordered_map<std::string, int32_t> ids_;
};

}  // namespace platform
