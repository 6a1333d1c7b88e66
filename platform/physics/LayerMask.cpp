/*
 * Reads a layer mask from JSON, given either as an integer or as a list of layer names. Names are
 * looked up in the physics world's settings, so that form needs a runtime, while the integer form
 * does not.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/JsonFile.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void FieldTraits<LayerMask>::Read(LayerMask& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        // Signed 32-bit masks (-1 = everything) are accepted as well.
        if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) ctx.Fail("layer mask " + JsonPreview(j) + " is out of range");
        // The conversion wraps modulo 2^32, so -1 and 4294967295 both set all 32 bits.
        out.bits = static_cast<uint32_t>(v);
        return;
    }
    if (!j.is_array()) detail::FailType(ctx, "a layer mask (integer or list of layer names)", j);
    if (!ctx.GetRuntime()) ctx.Fail("layer names need the physics settings of a runtime");
    const PhysicsSettings& settings = ctx.GetRuntime()->GetSubsystem<PhysicsWorld>().Settings();
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope s(ctx, i);
        if (!j[i].is_string()) detail::FailType(ctx, "a layer name", j[i]);
        const int layer = settings.LayerIndex(j[i].get<std::string>());
        if (layer < 0) ctx.Fail("unknown layer '" + j[i].get<std::string>() + "'");
        // LayerIndex gives 0 to 31 for a known name, so the shift stays in range; a repeated name
        // sets the same bit again.
        bits |= 1u << layer;
    }
    out.bits = bits;
}

}  // namespace platform
