#pragma once

namespace Codebase::Logic::AddForce::PowerEnhancer {

class IPowerEnhancer;

// Follows a power enhancer's growth steps. The enhancer lives as long as its
// level, which outlives every record that follows it.
class IPowerEnhancerView {
public:
    virtual ~IPowerEnhancerView() = default;
    virtual void SubscribeToIncrease(IPowerEnhancer* powerEnhancer) = 0;
    virtual void UnsubscribeToIncrease() = 0;
};

}  // namespace Codebase::Logic::AddForce::PowerEnhancer
