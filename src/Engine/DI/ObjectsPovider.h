#pragma once
// The list binding of one service type, alive for the whole process. The list
// is copy-on-write: Bind() hands out the current list without copying it, and
// a registration builds a new list, so a snapshot never changes afterwards.

#include <cstddef>
#include <memory>
#include <vector>

#include "Engine/DI/Binding.h"

namespace Engine::DI {

// An immutable view of a list binding at one moment. Indexable, so
// AsSingleton walks it to its first live entry.
template <class T>
class BindingSnapshot {
public:
    using List = std::vector<Binding<T>>;
    using value_type = Binding<T>;
    using const_iterator = typename List::const_iterator;
    using iterator = const_iterator;

    BindingSnapshot() = default;
    explicit BindingSnapshot(std::shared_ptr<const List> list) : list_(std::move(list)) {}

    size_t size() const { return list_ ? list_->size() : 0; }
    bool empty() const { return size() == 0; }
    const Binding<T>& operator[](size_t i) const { return (*list_)[i]; }
    const_iterator begin() const { return list_ ? list_->begin() : const_iterator{}; }
    const_iterator end() const { return list_ ? list_->end() : const_iterator{}; }

private:
    std::shared_ptr<const List> list_;
};

template <class T>
class ObjectsPovider {
public:
    using List = std::vector<Binding<T>>;
    // Shared, never mutated in place once handed out. Null reads as empty
    // (constant-initialized, so it is usable from any static initializer).
    static inline std::shared_ptr<const List> Values;
};

}  // namespace Engine::DI
