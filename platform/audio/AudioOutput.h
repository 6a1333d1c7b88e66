#pragma once
// Where the mixer's stream goes: a sound device, or nowhere (headless runs
// and tests). The output decides the sample rate; the mixer is made for it.

#include <string>

namespace platform {

class AudioMixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Begins pulling blocks from mixer, which must outlive the output.
    virtual void Start(AudioMixer& mixer) = 0;
    // Called once per frame with the frame's real seconds; a device that
    // runs its own thread ignores it.
    virtual void Advance(double /*seconds*/) {}
    // While paused nothing is mixed: voices wait where they are.
    virtual void SetPaused(bool /*paused*/) {}
    virtual bool IsNull() const = 0;
    // The driver's name ("pulseaudio", "dummy"), or "null".
    virtual std::string DriverName() const = 0;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
};

}  // namespace platform
