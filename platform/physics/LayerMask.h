#pragma once
// A set of physics layers for fields of components and assets. In files it
// is either the bit mask as an integer or a list of layer names from the
// physics settings: "m_Mask": ["Player", "Enemy"].

#include <cstdint>

#include "platform/core/FieldTraits.h"

namespace platform {

struct LayerMask {
    uint32_t bits = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u); }
    operator uint32_t() const { return bits; }
};

template <>
struct FieldTraits<LayerMask> {
    static void Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const LayerMask& v, nlohmann::json& out) { out = v.bits; }
    static void Copy(LayerMask& dst, const LayerMask& src, CopyContext&) { dst = src; }
};

}  // namespace platform
