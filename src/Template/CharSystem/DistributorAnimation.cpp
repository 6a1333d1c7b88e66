#include "Template/CharSystem/DistributorAnimation.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace Template::CharSystem {

DistributorAnimation::DistributorAnimation(platform::SceneNode* sourceRootAnimation, int32_t framesToExecute)
    : m_CurrentFrame(framesToExecute), m_FramesToExecute(framesToExecute) {
    if (!sourceRootAnimation) throw platform::ArgumentNullException("sourceRootAnimation");
    sources = Flatten(*sourceRootAnimation);
}

DistributorAnimation::Nodes DistributorAnimation::Flatten(platform::SceneNode& root) {
    Nodes out;
    out.reserve(_defaultCapacity);
    Collect(root, out);
    return out;
}

void DistributorAnimation::Collect(platform::SceneNode& node, Nodes& out) {
    out.emplace_back(&node.Owner());
    for (platform::SceneNode* child : node.Children()) Collect(*child, out);
}

void DistributorAnimation::Past(const Nodes* from, Destinations& target) {
    if (!from) throw platform::NullReferenceException("The sources have a null value!...");
    const size_t n = std::min(from->size(), target.destinations.size());
    for (size_t k = 0; k < n; ++k) {
        platform::SceneObject* to = target.destinations[k].Get();
        platform::SceneObject* source = (*from)[k].Get();
        if (!to || !source) continue;
        const platform::SceneNode& s = source->Node();
        to->Node().SetLocalPose(s.LocalPosition(), s.LocalRotation());
        to->Node().SetLocalScale(s.LocalScale());
    }
}

void DistributorAnimation::AddRoot(platform::SceneNode* root) {
    if (!root) throw platform::NullReferenceException("The root has a null value!...");
    roots.push_back(Destinations{Flatten(*root)});
    Past(&sources, roots.back());
}

// Batch k (k = currentFrame, counting down from framesToExecute) covers the
// receivers (k - 1) x p .. k x p with p = count / frames, at least 1; the
// first batch of a pass also takes the remainder up to the last receiver,
// so every receiver is updated once per pass however the count divides.
void DistributorAnimation::Animate() {
    const int32_t n = static_cast<int32_t>(roots.size());
    if (n > 0) {
        int32_t first = 0, last = n - 1;
        if (m_FramesToExecute >= 1) {
            const int32_t frame = std::clamp(m_CurrentFrame, 1, m_FramesToExecute);
            const int32_t p = std::max(1, n / m_FramesToExecute);
            first = (frame - 1) * p;
            last = frame == m_FramesToExecute ? n - 1 : std::min(frame * p, n - 1);
        }
        for (int32_t i = first; i <= last; ++i) Past(&sources, roots[static_cast<size_t>(i)]);
    }
    if (--m_CurrentFrame < 1) m_CurrentFrame = m_FramesToExecute;
}

}  // namespace Template::CharSystem
