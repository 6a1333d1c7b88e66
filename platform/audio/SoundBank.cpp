/*
 * Turns a JSON bank file into sound definitions and decoded clips that are looked up by numeric
 * id. Load checks the top-level settings first, then walks the sounds, letting ReadDef check one
 * entry and SoundClip decode its file at the given rate. Checking relies on LoadContext's Fail
 * throwing, so a bank is returned whole or not at all. Find turns a name into the id that Def and
 * Clip take.
 */
#include "platform/audio/SoundBank.h"

#include <filesystem>

#include "platform/audio/AudioMixer.h"
#include "platform/core/JsonFile.h"
#include "platform/core/LoadContext.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// The range is tested in double before narrowing to float, and in negated form so that a value
// that compares false with everything is refused too. A volume of 4.5 fails against 0..4.
float ReadNumber(const nlohmann::json& v, LoadContext& ctx, double min, double max, const char* what) {
    if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) ctx.Fail(std::string("expected ") + what);
    return v.get<float>();
}

SoundDef ReadDef(const std::string& name, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("a sound is an object with a \"file\"");
    SoundDef d;
    d.name = name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        const auto& v = it.value();
        if (it.key() == "file") {
            if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 200)
                ctx.Fail("expected a WAV file name of 1..200 characters");
            d.file = v.get<std::string>();
        } else if (it.key() == "volume") {
            d.volume = ReadNumber(v, ctx, 0.0, 4.0, "a gain in 0..4");
        } else if (it.key() == "cooldown") {
            d.cooldown = ReadNumber(v, ctx, 0.0, 10.0, "seconds in 0..10");
        } else if (it.key() == "pitchVariation") {
            d.pitchVariation = ReadNumber(v, ctx, 0.0, 0.5, "a fraction in 0..0.5");
        } else if (it.key() == "volumeVariation") {
            d.volumeVariation = ReadNumber(v, ctx, 0.0, 1.0, "a fraction in 0..1");
        } else {
            ctx.Fail("unknown field " + JsonPreview(it.key(), 40));
        }
    }
    // Tested after the loop because a missing key never reaches the "file" branch; absent optional
    // fields keep SoundDef's defaults.
    if (d.file.empty()) ctx.Fail("a sound needs a \"file\"");
    return d;
}

}  // namespace

SoundBank SoundBank::Load(const std::string& assetRoot, const std::string& relPath, int sampleRate) {
    const fs::path path = fs::path(assetRoot) / relPath;
    const nlohmann::json j = ReadJsonFile(path.string(), relPath);
    LoadContext ctx(nullptr, relPath);
    if (!j.is_object()) ctx.Fail("a sound bank is a JSON object");
    SoundBank bank;
    const nlohmann::json* sounds = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        const auto& v = it.value();
        if (it.key() == "voices") {
            // Compared as 64 bits before the cast to int: 4294967297 would otherwise wrap to 1 and
            // pass.
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > AudioMixer::kMaxVoiceLimit)
                ctx.Fail("expected a whole number of voices in 1..48");
            bank.voices = static_cast<int>(v.get<int64_t>());
        } else if (it.key() == "masterVolume") {
            bank.masterVolume = ReadNumber(v, ctx, 0.0, 1.0, "a gain in 0..1");
        } else if (it.key() == "sounds") {
            if (!v.is_object()) ctx.Fail("expected an object of named sounds");
            if (v.size() > kMaxSounds) ctx.Fail("more than 256 sounds");
            // Points into j, which lives until Load returns. Decoding waits until every top-level
            // field has passed.
            sounds = &v;
        } else {
            ctx.Fail("unknown field " + JsonPreview(it.key(), 40));
        }
    }
    if (!sounds) ctx.Fail("a sound bank needs \"sounds\"");
    const fs::path folder = path.parent_path();
    // The loop's own scope has closed, so "sounds" is entered again for errors to name the full
    // path to a field.
    PathScope p(ctx, "sounds");
    for (auto it = sounds->begin(); it != sounds->end(); ++it) {
        PathScope s(ctx, it.key());
        SoundDef d = ReadDef(it.key(), it.value(), ctx);
        std::string error;
        auto clip = SoundClip::LoadWav((folder / d.file).string(), sampleRate, error);
        if (!clip) {
            PathScope f(ctx, "file");
            ctx.Fail("cannot read '" + d.file + "': " + error);
        }
        // The id is the size before the push, so the first sound gets 0. defs_ and clips_ must
        // grow together, as one id indexes both.
        bank.ids_[d.name] = static_cast<int32_t>(bank.defs_.size());
        bank.defs_.push_back(std::move(d));
        bank.clips_.push_back(std::move(clip));
    }
    return bank;
}

int32_t SoundBank::Find(const std::string& name) const {
    auto it = ids_.find(name);
    return it == ids_.end() ? -1 : it->second;
}

}  // namespace platform
