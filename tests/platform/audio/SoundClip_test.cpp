// Reading WAV files: a shipped sound loads; a file whose chunk sizes claim
// more than it holds is refused before the decoder sees it.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/SoundClip.h"

using platform::SoundClip;

namespace {

TEST(SoundClip, AShippedSoundLoadsAsMonoSamples) {
    std::string error;
    const auto clip = SoundClip::LoadWav(std::string(HUBRUSH_SOURCE_ASSETS) + "/audio/tick.wav", 48000, error);
    ASSERT_NE(clip, nullptr) << error;
}

TEST(SoundClip, ChunkSizesBeyondTheFileAreRefusedWithoutReadingThem) {
    const std::string kept = std::string(HUBRUSH_SOURCE_ASSETS) + "/../tests/fuzz/regressions/wav/data-chunk-length-4-GiB.wav";
    std::string error;
    EXPECT_EQ(SoundClip::LoadWav(kept, 48000, error), nullptr);
    EXPECT_NE(error.find("chunk 'data' claims 4294904406 bytes"), std::string::npos) << error;

    const auto path = (std::filesystem::temp_directory_path() / "hubrush-not-a-wav.wav").string();
    std::ofstream(path, std::ios::binary) << "RIFX....WAVE";
    EXPECT_EQ(SoundClip::LoadWav(path, 48000, error), nullptr);
    EXPECT_EQ(error, "not a RIFF WAVE file");
    std::filesystem::remove(path);
}

}  // namespace
