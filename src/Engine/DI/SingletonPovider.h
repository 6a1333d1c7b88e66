#pragma once

#include "Engine/DI/Binding.h"

namespace Engine::DI {

// The single slot of one service type, alive for the whole process.
template <class T>
class SingletonPovider {
public:
    static inline Binding<T> value;
};

}  // namespace Engine::DI
