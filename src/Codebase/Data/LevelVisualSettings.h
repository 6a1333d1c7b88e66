/*
 * Holds the materials and the text colour that LevelVisualizer::Initialization spreads over a
 * level, and hands them out by const reference. LevelInitializer::Initialize reads the same asset
 * again for the model source once the painting is done.
 */
#pragma once
// One level's colours: obstacles, ground, panel faces and text, the enemy
// base, and optionally the level's own character model source.

#include <glm/glm.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Material.h"

namespace Codebase::Services {
// A declaration is enough for the reference below; code that uses the model source includes the
// full type.
class CharacterTypeData;
}

namespace Codebase::Data {

class LevelVisualSettings : public platform::Asset {
public:
    static void Describe(platform::TypeBuilder<LevelVisualSettings>& t);

    // Also used for the frames of the changing panels.
    const platform::Ref<platform::Material>& ObstaclesMaterial() const { return _obstaclesMaterial; }
    const platform::Ref<platform::Material>& GroundMaterial() const { return _groundMaterial; }
    // Face of a ready panel that multiplies or adds.
    const platform::Ref<platform::Material>& CloneEnableMaterial() const { return _cloneEnableMaterial; }
    // Face of a ready panel that divides or subtracts.
    const platform::Ref<platform::Material>& CloneNegativeEnableMaterial() const { return _cloneNegativeEnableMaterial; }
    // Face of a panel whose collider is off, whatever its operation.
    const platform::Ref<platform::Material>& CloneDisableMaterial() const { return _cloneDisableMaterial; }
    // Replaces only the third material slot of the enemy base renderers.
    const platform::Ref<platform::Material>& EnemyBaseMaterial() const { return _enemyBaseMaterial; }
    // RGBA, 0..1.
    const glm::vec4& TextCloneMaterial() const { return _textCloneMaterial; }
    // Empty: the container's ICharacterModelsService is used.
    const platform::Ref<Services::CharacterTypeData>& CharacterModels() const { return _characterModels; }

private:
    platform::Ref<platform::Material> _obstaclesMaterial;
    platform::Ref<platform::Material> _groundMaterial;
    platform::Ref<platform::Material> _cloneEnableMaterial;
    platform::Ref<platform::Material> _cloneNegativeEnableMaterial;
    platform::Ref<platform::Material> _cloneDisableMaterial;
    platform::Ref<platform::Material> _enemyBaseMaterial;
    // The single value fills all four channels, so the default is opaque white.
    glm::vec4 _textCloneMaterial{1.0f};
    platform::Ref<Services::CharacterTypeData> _characterModels;
};

}  // namespace Codebase::Data
