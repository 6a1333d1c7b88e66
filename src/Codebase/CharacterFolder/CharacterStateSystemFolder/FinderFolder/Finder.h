#pragma once
// A trigger observer that can also query a sphere for an enemy at hand. The
// query decides from the nearest collider alone.

#include <array>
#include <span>

#include <glm/glm.hpp>

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/IFinder.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/TriggerObserver.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

template <class T>
class Finder : public TriggerObserver<T>, public IFinder {
public:
    static constexpr size_t kQuerySlots = 5;

    bool CheckEnemiesAround(platform::SceneObject*& target) override {
        target = nullptr;
        // A fresh buffer on the stack: no allocation.
        std::array<platform::Ref<platform::Collider>, kQuerySlots> hits;
        const platform::SceneNode& node = this->Node();
        this->GetRuntime().template GetSubsystem<platform::PhysicsWorld>().OverlapSphere(
            node.Position() + node.Up(), Radius, hits, LayerMask);
        if (!hits[0]) return false;
        return OnCheckEnemiesAround(target, hits);
    }

    float Radius = 1.0f;  // world units
    platform::LayerMask LayerMask;

protected:
    // Decides from hits[0], which is present.
    virtual bool OnCheckEnemiesAround(platform::SceneObject*& target,
                                      std::span<const platform::Ref<platform::Collider>> hits) = 0;

    // True, with target set, when the nearest collider's node carries a K.
    template <class K>
    static bool NearestCarries(platform::SceneObject*& target, std::span<const platform::Ref<platform::Collider>> hits) {
        platform::SceneObject& nearest = hits[0]->Owner();
        if (!nearest.template FindComponent<K>()) return false;
        target = &nearest;
        return true;
    }

    template <class D>
    static void DescribeFinder(platform::TypeBuilder<D>& t) {
        t.Field("Radius", static_cast<float D::*>(&Finder::Radius))
            .Field("LayerMask", static_cast<platform::LayerMask D::*>(&Finder::LayerMask))
            .Field("_drawGizmos", static_cast<bool D::*>(&Finder::_drawGizmos));
    }

    // Editor aid only: the query sphere's colour is (0.41, 1, 0.72, 0.5).
    bool _drawGizmos = false;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder
