#pragma once
// Wall time of the parts of one frame, in seconds, for benchmarks and
// on-device diagnostics. Kept only while a runtime has profiling on (it
// costs two clock reads per part and subsystem hook).

namespace platform {

struct FrameProfile {
    double physicsMoments = 0;  // behaviours' physics-step moments, over all fixed steps
    double firstFrames = 0;     // first-frame moments
    double frameMoments = 0;    // every-frame moments
    double routines = 0;        // timed routines resumed
    double guiMoments = 0;      // behaviours' GUI-pass moments
    double endOfFrame = 0;      // pending destructions, list compaction, a pending scene load
    double subsystems = 0;      // every subsystem hook (see Runtime::LastFrameSeconds)
    double total = 0;           // the whole Step
};

}  // namespace platform
