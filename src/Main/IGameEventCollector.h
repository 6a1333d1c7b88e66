#pragma once

// Reports the game's level starts and ends to analytics.
class IGameEventCollector {
public:
    virtual ~IGameEventCollector() = default;
    virtual void MakeStarted() = 0;
    virtual void MakeLose(int reason) = 0;
    virtual void MakeWin() = 0;
};
