/*
 * Fills an asset's fields from JSON by looking each key up in the type's registration and calling
 * that field's reader. Unregistered types and unknown keys are errors.
 */
#include "platform/core/Asset.h"

#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void Asset::ReadJson(const nlohmann::json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Instance().FindFor(*this);
    if (!info) ctx.Fail("asset type is not registered");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // AssetStore already used this key to choose the class.
        if (it.key() == "type") continue;
        PathScope s(ctx, it.key());
        const FieldInfo* f = info->FindField(it.key());
        if (!f) ctx.Fail("unknown field '" + it.key() + "' of " + info->name);
        f->read(f->Self(*this), it.value(), ctx);
    }
}

}  // namespace platform
