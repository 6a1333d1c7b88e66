#pragma once
// The power label above a character: shows the power in decimal digits.

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/TextElement.h"

namespace Codebase::CharacterFolder::Parameters {
class CharacterParameters;
}

namespace Codebase::UIFolder {

class PowerUI : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<PowerUI>& t) { t.Field("_powerText", &PowerUI::_powerText); }

    // Follows the record's power changes; until the first one the label keeps
    // its template text.
    void Construct(std::shared_ptr<CharacterFolder::Parameters::CharacterParameters> characterParameters);

    void OnDestroy() override;

private:
    void OnChangedPower(int32_t power);

    // A world label or canvas text.
    platform::Ref<platform::TextElement> _powerText;
    std::shared_ptr<CharacterFolder::Parameters::CharacterParameters> _characterParameters;
};

}  // namespace Codebase::UIFolder
