#pragma once

#include <string>

namespace Engine::Attribute {

// Where the editor creates new assets of a type: a folder path and a name.
// Nothing in the running game reads it.
struct TemplateSettingsAttribute {
    TemplateSettingsAttribute(std::string path, std::string name) : path(std::move(path)), name(std::move(name)) {}
    std::string path;
    std::string name;
};

}  // namespace Engine::Attribute
