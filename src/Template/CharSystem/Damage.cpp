/*
 * Binds a damage amount to the fighter dealing it, refusing a null one at construction.
 */
#include "Template/CharSystem/Damage.h"

#include "Template/CharSystem/Fighter.h"
#include "platform/core/Exceptions.h"

namespace Template::CharSystem {

Damage::Damage(Fighter* fighter, float value) : m_Value(value) {
    if (!fighter) throw platform::ArgumentNullException("fighter");
    m_Fighter = platform::Ref<Fighter>(fighter);
}

// Defined here because converting to IFighter needs the complete Fighter type.
IFighter* Damage::fighter() const { return m_Fighter.Get(); }

Fighter* Damage::SetFighter(Fighter* fighter) {
    m_Fighter = platform::Ref<Fighter>(fighter);
    return fighter;
}

}  // namespace Template::CharSystem
