/*
 * Keeps the follower list in step with the calls the followers receive. Add appends an entry, then
 * announces and numbers it; the removing methods announce each leaver and keep the survivors in
 * their old order. Entries are weak, so every call on a follower sits behind a null test, while
 * empty and destroyed entries still take up a place in the list.
 */
#include "Template/CharSystem/SubContainer.h"

#include <string>

#include "Template/CharSystem/Linq/SubCharacterExtension.h"
#include "platform/core/Exceptions.h"

namespace Template::CharSystem {

using Linq::SubCharacterExtension;

namespace {
// Both the address and the life reference must agree, because an address alone can be reused once
// a follower is destroyed.
bool Same(const SubContainer::Entry& e, const SubContainer::Entry& key) {
    return e.Raw() == key.Raw() && e.LifeRef() == key.LifeRef();
}
}  // namespace

void SubContainer::Deleted(const Entry& e) {
    if (!SubCharacterExtension::IsNull(e)) e->OnDeleted();
}

void SubContainer::Add(ISubCharacter* sub) {
    const Entry e(sub);  // a copy: OnAdded may change the list
    m_List.push_back(e);
    if (SubCharacterExtension::IsNull(e)) return;
    e->OnAdded();
    // The new entry is already counted, so the first follower gets 1, not its index 0.
    e->SetIdPlacement(Count());
}

void SubContainer::AddRange(const std::vector<ISubCharacter*>* collection) {
    if (!collection) throw platform::ArgumentNullException("collection");
    for (ISubCharacter* sub : *collection) Add(sub);
}

// Drops every entry of this follower, since Add accepts duplicates. Removing A from A, B, A, C
// calls OnDeleted on A twice and numbers B 0 and C 1. Survivors are renumbered from 0 even when
// nothing matched.
bool SubContainer::Remove(ISubCharacter* searchingSub) {
    const Entry key(searchingSub);
    std::vector<Entry> kept;
    kept.reserve(m_List.size());
    bool removed = false;
    for (Entry& e : m_List) {
        if (Same(e, key)) {
            Deleted(e);
            removed = true;
            continue;
        }
        if (!SubCharacterExtension::IsNull(e)) e->SetIdPlacement(static_cast<int32_t>(kept.size()));
        kept.push_back(std::move(e));
    }
    m_List = std::move(kept);
    return removed;
}

int32_t SubContainer::RemoveSubCharacters(int32_t removeAmount) {
    if (removeAmount <= 0)
        throw platform::ArgumentOutOfRangeException("removeAmount must be above 0, was " + std::to_string(removeAmount));
    // Asking for more than there is empties the list: with 5 followers, 2 removes the first two
    // and returns 2, while 9 removes all and returns 5.
    const size_t n = std::min(static_cast<size_t>(removeAmount), m_List.size());
    for (size_t i = 0; i < n; ++i) Deleted(m_List[i]);
    m_List.erase(m_List.begin(), m_List.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < m_List.size(); ++i)
        if (!SubCharacterExtension::IsNull(m_List[i])) m_List[i]->SetIdPlacement(static_cast<int32_t>(i));
    return static_cast<int32_t>(n);
}

int32_t SubContainer::RemoveSubCharacters(const Predicate& predicate) {
    if (!predicate) throw platform::NullReferenceException("The predicate has a null value!...");
    const size_t before = m_List.size();
    std::vector<Entry> kept;
    kept.reserve(before);
    for (Entry& e : m_List) {
        // The predicate gets nullptr for an empty or destroyed entry and must cope with it.
        // Survivors keep their numbers, so removing the second of 1, 2, 3 leaves 1 and 3.
        if (predicate(e.Get())) {
            Deleted(e);
            continue;
        }
        kept.push_back(std::move(e));
    }
    m_List = std::move(kept);
    return static_cast<int32_t>(before - m_List.size());
}

void SubContainer::Clear() {
    // A follower that leaves in OnDeleted must not disturb the walk.
    std::vector<Entry> leaving = std::move(m_List);
    m_List.clear();
    // The list is already empty here, so a follower added from within OnDeleted stays in it.
    for (const Entry& e : leaving) Deleted(e);
}

bool SubContainer::Contains(ISubCharacter* sub) const {
    const Entry key(sub);
    for (const Entry& e : m_List)
        if (Same(e, key)) return true;
    return false;
}

void SubContainer::CopyTo(std::span<ISubCharacter*> array, int32_t arrayIndex) const {
    if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) > array.size())
        throw platform::ArgumentOutOfRangeException("arrayIndex " + std::to_string(arrayIndex) + " is outside the array");
    // The range check above keeps this subtraction from wrapping. In an array of 5, arrayIndex 3
    // leaves 2 slots, so 3 followers throw before anything is written.
    if (array.size() - static_cast<size_t>(arrayIndex) < m_List.size())
        throw platform::ArgumentException("The array is too small to hold the followers from arrayIndex on.");
    for (size_t i = 0; i < m_List.size(); ++i) array[static_cast<size_t>(arrayIndex) + i] = m_List[i].Get();
}

bool SubContainer::IsReadOnly() const { throw platform::NotImplementedException("The method or operation is not implemented."); }

ISubCharacter* SubContainer::operator[](int32_t index) const {
    if (index < 0 || index >= Count())
        throw platform::ArgumentOutOfRangeException("index " + std::to_string(index) + " is outside 0.." +
                                                    std::to_string(Count() - 1));
    return m_List[static_cast<size_t>(index)].Get();
}

}  // namespace Template::CharSystem
