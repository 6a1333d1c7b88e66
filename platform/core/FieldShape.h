#pragma once
// What kind of value a registered field holds, so tools (the editor's
// inspector) can offer the right control for any field without knowing its
// type: a check box, a number, a list of names, a vector, a reference chosen
// from a list. Filled in by TypeBuilder::Field from the member's C++ type.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

enum class FieldKind {
    Other,        // records and types with a file form of their own
    Bool,
    Integer,
    Number,       // float or double
    Text,
    Enumeration,  // written by name or by value, see FieldTraits
    Vector,       // glm::vec2..vec4 of floats
    Rotation,     // glm::quat, written as Euler degrees or a quaternion
    Reference,    // Ref<T>
    List,         // std::vector / std::array of element
};

enum class ReferenceKind { Object, Component, Asset };

// Names of an enumeration's values, for enumerations that register them.
using EnumNameList = std::vector<std::pair<int64_t, std::string>>;

struct FieldShape {
    FieldKind kind = FieldKind::Other;
    // Vector: number of components (2..4).
    int components = 0;
    // Reference: what it points at; target is the referenced C++ type.
    ReferenceKind reference = ReferenceKind::Object;
    std::type_index target = typeid(void);
    // Enumeration: value names, empty when the enumeration registers none.
    EnumNameList names;
    // List: the shape of one element.
    std::shared_ptr<const FieldShape> element;
};

// Specialise for an enumeration to list its names:
//   template <> struct EnumNames<Shape> {
//       static EnumNameList List() { return {{0, "Cube"}, {1, "Sphere"}}; }
//   };
template <class E>
struct EnumNames {
    static EnumNameList List() { return {}; }
};

}  // namespace platform
