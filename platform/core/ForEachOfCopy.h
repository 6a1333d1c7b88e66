#pragma once
// Calls fn on each element of a copy of a list, for a list that fn's own
// moments may change (children moving or activating others). A
// short list is copied to the stack, so the common case allocates nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace platform {

template <class T, class A, class F>
void ForEachOfCopy(const std::vector<T, A>& list, F&& fn) {
    constexpr size_t kOnStack = 16;
    if (list.size() <= kOnStack) {
        std::array<T, kOnStack> copy{};
        const size_t n = list.size();
        std::copy(list.begin(), list.end(), copy.begin());
        for (size_t i = 0; i < n; ++i) fn(copy[i]);
        return;
    }
    const std::vector<T> copy(list.begin(), list.end());
    for (const T& item : copy) fn(item);
}

}  // namespace platform
