/*
 * Lets callers add, find, copy out and remove followers without knowing how the entries are
 * stored. Both RemoveSubCharacters overloads return how many entries went.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "Template/CharSystem/ISubCharacter.h"

namespace Template::CharSystem {

// An ordered collection of followers.
class ISubContainer {
public:
    using Predicate = std::function<bool(ISubCharacter*)>;

    virtual ~ISubContainer() = default;
    virtual int32_t Count() const = 0;
    virtual void Add(ISubCharacter* sub) = 0;
    virtual bool Remove(ISubCharacter* searchingSub) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(ISubCharacter* sub) const = 0;
    // Fills consecutive slots starting at arrayIndex: 3 followers copied from arrayIndex 2 take
    // slots 2, 3 and 4, so the span needs at least 5.
    virtual void CopyTo(std::span<ISubCharacter*> array, int32_t arrayIndex) const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual void AddRange(const std::vector<ISubCharacter*>* collection) = 0;
    virtual int32_t RemoveSubCharacters(const Predicate& predicate) = 0;
    virtual int32_t RemoveSubCharacters(int32_t removeAmount) = 0;
};

}  // namespace Template::CharSystem
