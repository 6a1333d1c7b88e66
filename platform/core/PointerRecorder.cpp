/*
 * Appends each frame's time and pointer events to a script, then writes that script as JSON
 * through a temporary file that is renamed into place.
 */
#include "platform/core/PointerRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

void PointerRecorder::RecordFrame(uint64_t frame, float seconds, const std::vector<PointerEvent>& events) {
    // Frames advance one by one; a gap (frames stepped without recording)
    // is filled with the first recorded time so indices stay frame numbers.
    while (script_.FrameTimes().size() + 1 < frame) script_.AppendFrameTime(seconds);
    // Only the next frame in line adds a time: with 3 times stored, frame 4 appends one, while a
    // repeated frame 3 adds only its events.
    if (script_.FrameTimes().size() + 1 == frame) script_.AppendFrameTime(seconds);
    for (const PointerEvent& e : events) script_.Add(frame, e.action, e.position);
}

bool PointerRecorder::Save(const std::string& path, std::string& error) const {
    const std::string text = Script().ToJson().dump(1) + "\n";
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the file only here, so a failed close counts as a failed write.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = temp + ": cannot write the recording";
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
