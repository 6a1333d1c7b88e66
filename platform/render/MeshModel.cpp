/*
 * Checks a model's parts and derives from them what drawing needs: one part-to-model matrix per
 * part, the slot count and a revision number. Parts arrive from code through SetParts or from a
 * file through ReadJson, and both run Check before Rebuild. Rebuild therefore works on finite
 * numbers and on rotations that can be normalized.
 */
#include "platform/render/MeshModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/LoadContext.h"

namespace platform {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

glm::mat4 MeshPart::LocalMatrix() const {
    // Scale acts first, then rotation, then the move: with scale 2, no rotation and position (0,
    // 1, 0), the point (1, 0, 0) lands on (2, 1, 0).
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation)) *
           glm::scale(glm::mat4(1.0f), scale);
}

std::string MeshModel::Check(const std::vector<MeshPart>& parts, size_t& badPart) {
    if (parts.size() > kMaxParts) {
        badPart = kMaxParts;
        return "a model has at most " + std::to_string(kMaxParts) + " parts";
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        badPart = i;
        const MeshPart& p = parts[i];
        if (p.slot < 0 || p.slot > MeshPart::kMaxSlot)
            return "slot must be 0.." + std::to_string(MeshPart::kMaxSlot);
        if (!Finite(p.position) || !Finite(p.scale)) return "position and scale must be finite numbers";
        // A NaN or infinite component makes the length non-finite too, so one test covers all
        // four.
        const float q = glm::length(glm::vec4(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w));
        if (!std::isfinite(q) || q < 1e-6f) return "rotation must be a finite, non-zero rotation";
    }
    return {};
}

void MeshModel::SetParts(std::vector<MeshPart> parts) {
    size_t bad = 0;
    if (const std::string problem = Check(parts, bad); !problem.empty())
        throw ArgumentOutOfRangeException("part " + std::to_string(bad) + ": " + problem);
    parts_ = std::move(parts);
    Rebuild();
}

void MeshModel::ReadJson(const nlohmann::json& j, LoadContext& ctx) {
    Asset::ReadJson(j, ctx);
    size_t bad = 0;
    if (const std::string problem = Check(parts_, bad); !problem.empty()) {
        PathScope field(ctx, "parts");
        if (bad >= parts_.size()) ctx.Fail(problem);
        PathScope part(ctx, bad);
        ctx.Fail(problem);
    }
    Rebuild();
}

void MeshModel::Rebuild() {
    // Renderer routes point into locals_, and the refill below may move it; the new revision makes
    // the renderer resolve them again before use.
    ++revision_;
    locals_.clear();
    slotCount_ = 0;
    for (const MeshPart& p : parts_) {
        locals_.push_back(p.LocalMatrix());
        slotCount_ = std::max(slotCount_, p.slot + 1);
    }
}

}  // namespace platform

PLATFORM_REGISTER_RECORD(platform::MeshPart, "Platform.MeshPart")
PLATFORM_REGISTER_ASSET(platform::MeshModel, "Platform.MeshModel")
