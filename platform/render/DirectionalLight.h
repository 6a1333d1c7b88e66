#pragma once
// Sunlight shining along its node's forward axis, plus the scene's ambient
// light. The first enabled light of the scene is used; without one the
// renderer uses a soft default sun from above and behind the camera.

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class DirectionalLight : public Behaviour {
public:
    static void Describe(TypeBuilder<DirectionalLight>& t) {
        t.Field("color", &DirectionalLight::color_)
            .Field("intensity", &DirectionalLight::intensity_)
            .Field("ambientColor", &DirectionalLight::ambient_);
    }

    const glm::vec3& Color() const { return color_; }
    void SetColor(const glm::vec3& c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    const glm::vec3& AmbientColor() const { return ambient_; }
    void SetAmbientColor(const glm::vec3& c) { ambient_ = c; }
    // Unit direction the light travels in (world).
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 color_{1.0f, 0.97f, 0.9f};
    float intensity_ = 1.0f;
    glm::vec3 ambient_{0.42f, 0.46f, 0.52f};
};

}  // namespace platform
