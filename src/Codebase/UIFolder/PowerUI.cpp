/*
 * Keeps a label in step with one power record at a time. Construct picks the record, and each
 * change it reports rewrites the text.
 */
#include "Codebase/UIFolder/PowerUI.h"

#include <string>

#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::UIFolder {

void PowerUI::Construct(std::shared_ptr<CharacterFolder::Parameters::CharacterParameters> characterParameters) {
    // Leaves the old record before the pointer is replaced, so a label given a second record no
    // longer shows the first one's changes. Passing null just detaches.
    if (_characterParameters) _characterParameters->ChangedPower().Unsubscribe(this, &PowerUI::OnChangedPower);
    _characterParameters = std::move(characterParameters);
    if (_characterParameters) _characterParameters->ChangedPower().Subscribe(this, &PowerUI::OnChangedPower);
}

void PowerUI::OnDestroy() {
    if (_characterParameters) _characterParameters->ChangedPower().Unsubscribe(this, &PowerUI::OnChangedPower);
}

// Up to 11 characters: short enough for the string's inline buffer.
void PowerUI::OnChangedPower(int32_t power) { _powerText->SetText(std::to_string(power)); }

}  // namespace Codebase::UIFolder

PLATFORM_REGISTER_COMPONENT(Codebase::UIFolder::PowerUI, "Codebase.UIFolder.PowerUI")
