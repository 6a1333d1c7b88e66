#pragma once
// Sound for the game: a bank of named sounds, a mixer and an output. The
// frame only decides and queues (Play); mixing runs on the device's audio
// thread. Headless runtimes use the null output (voices move on with the
// frame, their samples mixed only for a test that listens); a window
// runtime opens the default device and falls back to the null output when
// none opens.
//
//   auto& audio = runtime.GetSubsystem<AudioSystem>();
//   audio.Play("thud");
//
// Created on first use; it reads audio/Sounds.json of the asset root when
// that file exists (a bad file is logged and leaves the bank empty).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Random.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Runtime;

enum class PlayResult {
    Queued,
    UnknownSound,
    CoolingDown,  // the same sound started less than its cool-down ago
    QueueFull,
    Paused,  // the application is paused: nothing is heard, nothing saved up
};

class AudioSystem : public Subsystem {
public:
    static constexpr const char* kDefaultBank = "audio/Sounds.json";
    static constexpr int kPreferredRate = 48000;

    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    // Replaces the bank with relPath under the asset root. Throws
    // DataFileError for a bad file; the old bank then stays.
    void LoadBank(const std::string& relPath);
    const SoundBank& Bank() const { return bank_; }

    // Starts a sound at volume (times its own, [clamped to 0..4]) and pitch
    // (times its random variation, [clamped to 0.25..4]) unless it is
    // cooling down. Cool-downs run on the runtime's unscaled clock, so a
    // paused game does not hold sounds back.
    PlayResult Play(int32_t sound, float volume = 1.0f, float pitch = 1.0f);
    PlayResult Play(const std::string& name, float volume = 1.0f, float pitch = 1.0f);

    // Silences everything playing or queued (a fade of a few milliseconds).
    void StopAll() { mixer_->StopAll(); }
    void SetMasterVolume(float volume) { mixer_->SetMasterVolume(volume); }
    float MasterVolume() const { return mixer_->MasterVolume(); }

    // Sounds queued to the mixer since start (all, and per bank index).
    uint64_t Started() const { return started_; }
    uint64_t Started(int32_t sound) const;
    uint64_t DroppedByCooldown() const { return droppedCooldown_; }
    uint64_t DroppedByFullQueue() const { return droppedFull_; }

    AudioMixer& Mixer() { return *mixer_; }
    AudioOutput& Output() { return *output_; }
    const AudioOutput& Output() const { return *output_; }

    // Advances the null output, and pauses the output while the application
    // is paused (minimised, in the background).
    void OnEndFrame() override;

private:
    void Begin(std::unique_ptr<AudioOutput> output);

    Runtime& runtime_;
    // Its own stream, seeded from the run's seed: sound variation never
    // shifts the game's own random draws.
    Random random_;
    SoundBank bank_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioOutput> output_;  // after the mixer: stops first
    // Banks replaced at run time: the mixer may still hold their clips.
    std::vector<SoundBank> retired_;
    std::vector<double> lastStart_;
    std::vector<uint64_t> startedBySound_;
    uint64_t started_ = 0;
    uint64_t droppedCooldown_ = 0;
    uint64_t droppedFull_ = 0;
    bool paused_ = false;
};

}  // namespace platform
