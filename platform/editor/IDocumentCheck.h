#pragma once
// A check a document must pass before it is saved (a level loads, its
// navigation mesh bakes, its spawn points reach their targets, ...). The
// editor runs it on every save and shows each problem beside its entry; a
// document with problems can still be saved, after a warning.

#include <optional>
#include <string>
#include <vector>

#include "platform/editor/SceneDocument.h"

namespace platform::editor {

struct CheckProblem {
    std::optional<EntryPath> entry;  // the entry it belongs to, when there is one
    std::string message;
};

class IDocumentCheck {
public:
    virtual ~IDocumentCheck() = default;
    virtual std::vector<CheckProblem> Check(const SceneDocument& document) = 0;
};

}  // namespace platform::editor
