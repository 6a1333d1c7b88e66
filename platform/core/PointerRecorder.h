#pragma once
// Records every pointer event of a run with its frame number, the time of
// each frame and the screen size, as a pointer script that replays the run
// headless to the same outcome (same seed and options).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Pointer.h"
#include "platform/core/ScriptedPointer.h"

namespace platform {

class PointerRecorder {
public:
    explicit PointerRecorder(glm::ivec2 screen) { script_.SetScreen(screen); }

    // One frame (from 1): the seconds it advanced and the events it took in.
    void RecordFrame(uint64_t frame, float seconds, const std::vector<PointerEvent>& events);
    const ScriptedPointer& Script() const { return script_; }

    // Writes the script through a temporary file and a rename, so a crash
    // mid-write leaves the previous recording; false (and why) on failure.
    bool Save(const std::string& path, std::string& error) const;

private:
    ScriptedPointer script_;
};

}  // namespace platform
