#pragma once
// One player switch (sound, vibration), saved in its own file under the key
// "Senser.<slot>". Every change is saved at once and then reported.

#include <string>

#include "Engine/DI/IDependency.h"
#include "Engine/IAsset.h"
#include "Engine/IAwake.h"
#include "Engine/IData.h"
#include "Engine/IResetData.h"
#include "Engine/Senser/ISenser.h"
#include "platform/core/Asset.h"
#include "platform/core/Callback.h"
#include "platform/core/TypeBuilder.h"

namespace Engine::Senser {

class SenserInfo : public platform::Asset,
                   public ISenser,
                   public Engine::DI::IDependency,
                   public Engine::IData,
                   public Engine::IResetData,
                   public Engine::IAsset,
                   public Engine::IAwake {
public:
    // The saved record.
    struct Data {
        bool isEnable = true;
        void Reset() { isEnable = true; }
        static void Describe(platform::TypeBuilder<Data>& t) { t.Field("isEnable", &Data::isEnable); }
    };

    static void Describe(platform::TypeBuilder<SenserInfo>& t) {
        t.Field("_idData", &SenserInfo::_idData).Field("_data", &SenserInfo::_data);
    }

    // ISenser
    platform::Callback<bool>& onSwitch() override { return _onSwitch; }
    bool isEnable() const override { return _data.isEnable; }
    void SwitchEnable() override;
    // Nothing (no save, no report) when the value is already enable.
    void SetEnable(bool enable) override;

    // IData
    std::string GetKey() const override { return "Senser." + std::to_string(_idData); }
    void SaveData() override;
    // IResetData: the switch on, not saved.
    void ResetData(int idData) override;
    // IAwake: the saved value over the designer's default.
    void Awake() override { Initialize(); }
    void OnLoad() override { Awake(); }
    // IDependency: joins the container's list of switches.
    void Inject() override;

    int idData() const { return _idData; }

private:
    void Initialize();

    platform::Callback<bool> _onSwitch;
    // Save slot; two switches need different slots.
    int32_t _idData = 0;
    Data _data;
};

}  // namespace Engine::Senser
