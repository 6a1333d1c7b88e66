#pragma once
// Followers in the order they joined. Each live follower hears OnAdded and
// OnDeleted and carries a placement number: 1, 2, 3, ... as they join,
// renumbered 0, 1, 2, ... by Remove and by removing an amount. Followers
// are held weakly (engine objects, or plain objects deriving from
// Engine::DI::TrackedObject); a destroyed one stays listed, is counted and
// removed like the others, and is never called. The container owns none.

#include <cstddef>
#include <vector>

#include "Engine/DI/Binding.h"
#include "Template/CharSystem/ISubContainer.h"

namespace Template::CharSystem {

class SubContainer : public ISubContainer {
public:
    using Entry = Engine::DI::Binding<ISubCharacter>;

    SubContainer() = default;
    // Added one by one as by AddRange.
    explicit SubContainer(const std::vector<ISubCharacter*>* collection) { AddRange(collection); }

    int32_t Count() const override { return static_cast<int32_t>(m_List.size()); }
    // Also an empty entry (nullptr), which is listed and never called.
    void Add(ISubCharacter* sub) override;
    bool Remove(ISubCharacter* searchingSub) override;
    void Clear() override;
    bool Contains(ISubCharacter* sub) const override;
    // Argument errors when the entries do not fit from arrayIndex on.
    void CopyTo(std::span<ISubCharacter*> array, int32_t arrayIndex) const override;
    // Not implemented error.
    bool IsReadOnly() const override;
    // A missing collection: argument-null error.
    void AddRange(const std::vector<ISubCharacter*>* collection) override;
    void AddRange(const std::vector<ISubCharacter*>& collection) { AddRange(&collection); }
    // Placement numbers of the survivors are kept.
    int32_t RemoveSubCharacters(const Predicate& predicate) override;
    // The first removeAmount entries [Limit: > 0]; survivors numbered from 0.
    int32_t RemoveSubCharacters(int32_t removeAmount) override;

    // nullptr for an empty or destroyed entry; argument-out-of-range error outside 0..Count()-1.
    ISubCharacter* operator[](int32_t index) const;

    class const_iterator {
    public:
        using value_type = ISubCharacter*;
        using difference_type = std::ptrdiff_t;
        explicit const_iterator(std::vector<Entry>::const_iterator it) : it_(it) {}
        ISubCharacter* operator*() const { return it_->Get(); }
        const_iterator& operator++() { ++it_; return *this; }
        const_iterator operator++(int) { auto c = *this; ++it_; return c; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }

    private:
        std::vector<Entry>::const_iterator it_;
    };
    const_iterator begin() const { return const_iterator(m_List.begin()); }
    const_iterator end() const { return const_iterator(m_List.end()); }

private:
    static void Deleted(const Entry& e);

    std::vector<Entry> m_List;
};

}  // namespace Template::CharSystem
