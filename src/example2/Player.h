#pragma once
// The crowd leader: a joystick fighter on a rigid body (speed 10, turning
// 50); each kill recruits a follower at the victim's place.

#include "Template/CharSystem/SubContainer.h"
#include "example1/Player.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace example2 {

class Player : public example1::Player {
public:
    static void Describe(platform::TypeBuilder<Player>& t) {
        t.Base<example1::Player>().Field("_subCharacter", &Player::_subCharacter);
    }

    static constexpr float kMovingSpeed = 10.0f;
    static constexpr float kLookingSpeed = 50.0f;

    const Template::CharSystem::SubContainer& crowd() const { return _crowd; }

protected:
    std::unique_ptr<Template::CharSystem::Movement> CreateMovement() override;
    float MovingSpeed() const override { return kMovingSpeed; }
    void OnKill(Template::CharSystem::Character* victim) override;

private:
    // The object copied for each follower (an inactive one in the scene).
    platform::Ref<platform::SceneObject> _subCharacter;
    Template::CharSystem::SubContainer _crowd;
};

}  // namespace example2
