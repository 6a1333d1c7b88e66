#pragma once

#include <glm/glm.hpp>

namespace Engine::Input {

// The press/drag record handed to listeners (by value). The derived values
// read the pointer's position at the moment they are read, in screen pixels
// (origin bottom left, z always 0).
struct InputInfo {
    glm::vec3 lastPosition{0.0f};  // pointer at the previous drag step (at the press until the first)
    glm::vec3 initPoint{0.0f};     // pointer at the press

    static glm::vec3 PointerPosition();

    glm::vec3 currentPosition() const { return PointerPosition(); }
    glm::vec3 daltaDrag() const { return currentPosition() - initPoint; }
    float lengthDrag() const { return glm::distance(currentPosition(), initPoint); }
    glm::vec3 lastDaltaDrag() const { return currentPosition() - lastPosition; }
};

}  // namespace Engine::Input
