#pragma once

#include <cstdint>

namespace Template::CharSystem {

// A follower: told when it joins or leaves a container, and numbered there.
class ISubCharacter {
public:
    virtual ~ISubCharacter() = default;
    virtual int32_t idPlacement() const = 0;
    virtual void SetIdPlacement(int32_t id) = 0;
    virtual void OnAdded() = 0;
    virtual void OnDeleted() = 0;
};

}  // namespace Template::CharSystem
