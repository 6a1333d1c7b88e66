#pragma once
// Copies the pose of one animated skeleton onto many others of the same
// shape, one batch of receivers per frame, so a full pass takes
// framesToExecute frames. Skeletons are flattened once (root, then each
// child's subtree in order) and matched node by node by position.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"

namespace Template::CharSystem {

class DistributorAnimation {
public:
    struct Destinations {
        std::vector<platform::Ref<platform::SceneObject>> destinations;
    };

    // A missing source root: argument-null error. framesToExecute < 1 copies
    // every receiver each frame.
    DistributorAnimation(platform::SceneNode* sourceRootAnimation, int32_t framesToExecute);

    int32_t framesToExecute() const { return m_FramesToExecute; }
    void SetFramesToExecute(int32_t frames) { m_FramesToExecute = frames; }
    int32_t currentFrame() const { return m_CurrentFrame; }
    size_t RootCount() const { return roots.size(); }

    // A missing root: null-reference error. The pose is copied onto it at once.
    void AddRoot(platform::SceneNode* root);
    // Once per frame: copies onto this frame's batch of receivers.
    void Animate();

private:
    static constexpr int32_t _defaultCapacity = 30;
    using Nodes = std::vector<platform::Ref<platform::SceneObject>>;

    static Nodes Flatten(platform::SceneNode& root);
    static void Collect(platform::SceneNode& node, Nodes& out);
    // Copies the sources' local poses onto one receiver.
    static void Past(const Nodes* sources, Destinations& target);

    std::vector<Destinations> roots;
    Nodes sources;
    int32_t m_CurrentFrame = 0;
    int32_t m_FramesToExecute = 0;
};

}  // namespace Template::CharSystem
