#pragma once
// Destroys the characters that bump into it, one per pass of its routine
// (every _delay seconds), in arrival order; with health, each costs the
// obstacle the character's power.

#include "platform/core/Behaviour.h"
#include "platform/core/KeptQueue.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {
class Character;
}

namespace Codebase::LevelFolder::ObstaclesFolder {

class ObstaclesHealth;

class Obstacles : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<Obstacles>& t);

    size_t QueuedCount() const { return _queue.size(); }

    void OnCreate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    platform::Routine DestroyQueued();
    // The first queued character that still exists; entries of characters
    // destroyed meanwhile are dropped on the way.
    CharacterFolder::Character* TakeNextLiving();

    bool _use = true;
    // Seconds between two destructions.
    float _delay = 0.0f;
    // A character may be listed more than once (every collision start).
    platform::KeptQueue<platform::Ref<CharacterFolder::Character>> _queue;
    platform::Ref<ObstaclesHealth> _obstaclesHealth;
};

}  // namespace Codebase::LevelFolder::ObstaclesFolder
