/*
 * Links one hub's life to one text element, both set through Describe. The private handler is the
 * only place that writes the text.
 */
#pragma once
// Shows a hub's health as a number.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/TextElement.h"

namespace Codebase::CharacterHubFolder {
class CharacterHubLife;
}

namespace Codebase::UIFolder {

class HubPowerUI : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<HubPowerUI>& t);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnHealthChanged(int32_t health);

    // Optional: without it, health reports are ignored.
    platform::Ref<platform::TextElement> _powerText;
    platform::Ref<CharacterHubFolder::CharacterHubLife> _life;
};

}  // namespace Codebase::UIFolder
