/*
 * Loads, changes and stores one on/off flag. Both ways of changing it set the flag first, then
 * save, then notify, so a listener that reads isEnable() already sees the new value.
 */
#include "Engine/Senser/SenserInfo.h"

#include "Data/ObjectSaver.h"
#include "Engine/DI/DIContainer.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::Senser {

void SenserInfo::Initialize() {
    const std::string key = GetKey();
    _data = ::Data::ObjectSaver::Load(key, _data);
}

void SenserInfo::SaveData() {
    const std::string key = GetKey();
    ::Data::ObjectSaver::Save(key, _data);
}

void SenserInfo::SwitchEnable() {
    _data.isEnable = !_data.isEnable;
    SaveData();
    _onSwitch.Invoke(_data.isEnable);
}

void SenserInfo::SetEnable(bool enable) {
    if (enable == _data.isEnable) return;
    _data.isEnable = enable;
    SaveData();
    _onSwitch.Invoke(enable);
}

void SenserInfo::ResetData(int idData) {
    // The slot changes too, so a later SaveData writes under the new key, such as "Senser.3" for
    // 3. Listeners are not told.
    _idData = idData;
    _data.Reset();
}

void SenserInfo::Inject() { Engine::DI::DIContainer::Register<ISenser>(this); }

}  // namespace Engine::Senser

PLATFORM_REGISTER_ASSET(Engine::Senser::SenserInfo, "Engine.Senser.SenserInfo")
PLATFORM_REGISTER_RECORD(Engine::Senser::SenserInfo::Data, "Engine.Senser.SenserInfo+Data")
