/*
 * Contacts only fill a queue, and a routine started at creation empties it, so a crowd arriving at
 * once is handled one character per pass instead of inside the contact callback. Each pass takes
 * the next character that still exists, charges its power to the health component if there is one,
 * then asks its destroyer to remove it. The queue is all that the two sides share.
 */
#include "Codebase/LevelFolder/ObstaclesFolder/Obstacles.h"

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterDestroyer.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesHealth.h"
#include "Main/Sound/SoundCue.h"
#include "platform/physics/Contact.h"

namespace Codebase::LevelFolder::ObstaclesFolder {

void Obstacles::Describe(platform::TypeBuilder<Obstacles>& t) {
    t.Field("_use", &Obstacles::_use)
        .Field("_delay", &Obstacles::_delay)
        .Field("_obstaclesHealth", &Obstacles::_obstaclesHealth);
}

void Obstacles::OnCreate() { StartRoutine(DestroyQueued()); }

void Obstacles::OnContactBegin(const platform::Contact& contact) {
    if (!_use) return;
    if (auto* character = contact.Other().FindComponent<CharacterFolder::Character>()) {
        // No check for duplicates here: a second entry is dropped by TakeNextLiving if the
        // character's destruction has been requested by then.
        _queue.emplace_back(character);
        Main::Sound::SoundCue::Raise(Main::Sound::SoundMoment::ObstacleHit);
    }
}

CharacterFolder::Character* Obstacles::TakeNextLiving() {
    while (!_queue.empty()) {
        platform::Ref<CharacterFolder::Character> next = std::move(_queue.front());
        _queue.pop_front();
        // Gone, or already on its way out this frame (queued twice, or
        // destroyed by something else): never acted on again.
        if (next && !next->Owner().IsDestroyRequested()) return next.Get();
    }
    return nullptr;
}

platform::Routine Obstacles::DestroyQueued() {
    // Tested once per pass. When the owner is found inactive the loop ends for good, since only
    // OnCreate starts it.
    while (Owner().IsActiveInTree()) {
        if (CharacterFolder::Character* character = TakeNextLiving()) {
            if (_obstaclesHealth) {
                const auto& parameters = character->Parameters();
                // A character without parameters costs 0 but still goes on to its destroyer below.
                _obstaclesHealth->TakeDamage(parameters ? parameters->Power() : 0);
            }
            const auto& root = character->Root();
            if (root && root->Destroyer()) root->Destroyer()->DestroyCharacter();
        }
        // Also waits after an empty pass, so a character reaching an idle obstacle may stand for
        // up to _delay seconds.
        co_await platform::Wait(_delay);
    }
}

}  // namespace Codebase::LevelFolder::ObstaclesFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::ObstaclesFolder::Obstacles,
                            "Codebase.LevelFolder.ObstaclesFolder.Obstacles")
