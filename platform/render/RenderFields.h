/*
 * Maps mesh shapes and text anchors to and from their names in JSON. For both types, EnumNames
 * lists pairs of value and name, while FieldTraits reads, writes and copies a field. Reading
 * reports a wrong type or an unknown name through the load context before the enum is assigned.
 */
#pragma once
// File forms of the render module's enumerations: written by name so scene
// files stay readable ("mesh": "Capsule", "alignment": "MiddleCenter").

#include "platform/core/FieldShape.h"
#include "platform/core/FieldTraits.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextAnchor.h"

namespace platform {

template <>
struct EnumNames<PrimitiveShape> {
    static EnumNameList List() {
        EnumNameList names;
        // Walks the values from 0 up to Quad, so a shape added after Quad stays out of the list
        // until this bound moves.
        for (int v = 0; v <= static_cast<int>(PrimitiveShape::Quad); ++v)
            names.emplace_back(v, PrimitiveShapeName(static_cast<PrimitiveShape>(v)));
        return names;
    }
};

template <>
struct EnumNames<TextAnchor> {
    static EnumNameList List() {
        EnumNameList names;
        for (int v = 0; v <= 8; ++v) names.emplace_back(v, TextAnchorName(static_cast<TextAnchor>(v)));
        return names;
    }
};

template <>
struct FieldTraits<PrimitiveShape, void> {
    static void Read(PrimitiveShape& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) detail::FailType(ctx, "a mesh name", j);
        const auto s = PrimitiveShapeFromName(j.get<std::string>());
        // The names in the message are typed by hand and must follow the enum. Fail must not
        // return here, since the next line reads *s.
        if (!s) ctx.Fail("unknown mesh '" + j.get<std::string>() + "' (Cube, Sphere, Capsule, Cylinder, Plane, Quad)");
        out = *s;
    }
    static void Write(const PrimitiveShape& v, nlohmann::json& out) { out = PrimitiveShapeName(v); }
    static void Copy(PrimitiveShape& dst, const PrimitiveShape& src, CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<TextAnchor, void> {
    static void Read(TextAnchor& out, const nlohmann::json& j, LoadContext& ctx) {
        // A number is accepted as well as a name, but Write gives back the name.
        if (j.is_number_integer()) {
            const int v = j.get<int>();
            if (v < 0 || v > 8) ctx.Fail("alignment must be 0..8");
            out = static_cast<TextAnchor>(v);
            return;
        }
        if (!j.is_string()) detail::FailType(ctx, "an alignment name", j);
        const auto a = TextAnchorFromName(j.get<std::string>());
        if (!a) ctx.Fail("unknown alignment '" + j.get<std::string>() + "'");
        out = *a;
    }
    static void Write(const TextAnchor& v, nlohmann::json& out) { out = TextAnchorName(v); }
    static void Copy(TextAnchor& dst, const TextAnchor& src, CopyContext&) { dst = src; }
};

}  // namespace platform
