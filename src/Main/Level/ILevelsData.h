#pragma once

namespace Main::Level {

// The saved level progress, as the game manager, the level loader and the
// screens read it.
class ILevelsData {
public:
    virtual ~ILevelsData() = default;
    // Level number shown to the player, from 1.
    virtual int playerLevel() const = 0;
    // Index of the level template to play.
    virtual int idLevel() const = 0;
    virtual bool isTestingMode() const = 0;
    virtual int indexTestLevel() const = 0;
    virtual void LevelFailed() = 0;
    // Advances (and saves) the progress after a win.
    virtual void LevelCompleted() = 0;
};

}  // namespace Main::Level
