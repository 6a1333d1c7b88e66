/*
 * Decides on the frame whether a sound may start, gives it its varied gain and pitch, and hands it
 * to the mixer that the output pulls from. Begin builds output and mixer first, because a bank is
 * loaded at the mixer's sample rate and then sets the mixer's voice limit and master volume. Play
 * records a start and its cool-down once the mixer has accepted the request; OnEndFrame passes
 * pause changes and elapsed time to the output.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace {
// Decorrelates the sound stream from the game's stream of the same seed.
constexpr uint64_t kSoundStreamSalt = 0x5eed'a0d1'0000'0001ull;
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime), random_(runtime.Options().seed ^ kSoundStreamSalt) {
    std::unique_ptr<AudioOutput> output;
    if (!runtime.IsHeadless()) {
        std::string error;
        output = SdlAudioOutput::Open(kPreferredRate, error);
        if (!output) runtime.GetLog().Warning("Audio: no sound device (" + error + "); playing silently.");
    }
    Begin(std::move(output));
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(runtime.Assets().Root()) / kDefaultBank, ec)) {
        try {
            LoadBank(kDefaultBank);
        } catch (const std::exception& e) {
            runtime.GetLog().Exception(e, "AudioSystem");
        }
    }
}

void AudioSystem::Begin(std::unique_ptr<AudioOutput> output) {
    if (!output) output = std::make_unique<NullAudioOutput>(kPreferredRate);
    output_ = std::move(output);
    mixer_ = std::make_unique<AudioMixer>(output_->SampleRate(), bank_.voices);
    output_->Start(*mixer_);
    if (!output_->IsNull())
        runtime_.GetLog().Info("Audio: device '" + output_->DriverName() + "' at " +
                               std::to_string(output_->SampleRate()) + " Hz, " + std::to_string(output_->Channels()) +
                               " channels");
}

AudioSystem::~AudioSystem() {
    // The device's thread stops before the mixer goes.
    const bool null = output_->IsNull();
    const std::string driver = output_->DriverName();
    // The output goes first, so its name and kind are copied above; the mixer's counters are still
    // read below.
    output_.reset();
    runtime_.GetLog().Info("Audio: " + std::to_string(started_) + " sounds started, " +
                           std::to_string(mixer_->VoicesStarted()) + " mixed, " +
                           std::to_string(droppedCooldown_) + " within their cool-down, " +
                           std::to_string(mixer_->VoicesReplaced()) + " voices replaced (" +
                           (null ? "null output" : "device '" + driver + "'") + ")");
}

void AudioSystem::LoadBank(const std::string& relPath) {
    // Loaded into a local, so an exception leaves the old bank and its tables as they were.
    SoundBank bank = SoundBank::Load(runtime_.Assets().Root(), relPath, mixer_->SampleRate());
    // Voices of the old bank may still be playing on the audio thread.
    if (bank_.Size() > 0) retired_.push_back(std::move(bank_));
    bank_ = std::move(bank);
    mixer_->SetVoiceLimit(bank_.voices);
    mixer_->SetMasterVolume(bank_.masterVolume);
    // Minus infinity makes the first play pass any finite cool-down. The per-sound tables start
    // over with a new bank, while the totals run on.
    lastStart_.assign(bank_.Size(), -std::numeric_limits<double>::infinity());
    startedBySound_.assign(bank_.Size(), 0);
}

PlayResult AudioSystem::Play(const std::string& name, float volume, float pitch) {
    return Play(bank_.Find(name), volume, pitch);
}

PlayResult AudioSystem::Play(int32_t sound, float volume, float pitch) {
    if (sound < 0 || static_cast<size_t>(sound) >= bank_.Size()) return PlayResult::UnknownSound;
    // Checked before the cool-down and the random draws, so a call made while paused changes
    // nothing.
    if (runtime_.IsAppPaused()) return PlayResult::Paused;
    const SoundDef& def = bank_.Def(sound);
    const double now = runtime_.GetTime().RealTime();
    double& last = lastStart_[static_cast<size_t>(sound)];
    if (now - last < def.cooldown) {
        ++droppedCooldown_;
        return PlayResult::CoolingDown;
    }
    PlayRequest r;
    r.clip = &bank_.Clip(sound);
    r.sound = sound;
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 4.0f) : 0.0f;
    // Volume 0.8, variation 0.25, a draw of 0.5 and v at 1 give 0.8 * 0.875 = 0.7. Pitch, by
    // contrast, varies both up and down.
    r.gain = def.volume * v * (1.0f - def.volumeVariation * random_.Value());
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
    r.pitch = p * (1.0f + random_.Range(-def.pitchVariation, def.pitchVariation));
    if (!mixer_->Submit(r)) {
        ++droppedFull_;
        return PlayResult::QueueFull;
    }
    // Set only after the mixer took the request: a sound refused by a full queue may be tried
    // again at once.
    last = now;
    ++started_;
    ++startedBySound_[static_cast<size_t>(sound)];
    return PlayResult::Queued;
}

uint64_t AudioSystem::Started(int32_t sound) const {
    if (sound < 0 || static_cast<size_t>(sound) >= startedBySound_.size()) return 0;
    return startedBySound_[static_cast<size_t>(sound)];
}

void AudioSystem::OnEndFrame() {
    // The output is told of a pause only when the state changes, but gets the elapsed time on
    // every call, unscaled like the cool-down clock.
    if (const bool paused = runtime_.IsAppPaused(); paused != paused_) {
        paused_ = paused;
        output_->SetPaused(paused);
    }
    output_->Advance(runtime_.GetTime().UnscaledDeltaTime());
}

}  // namespace platform
