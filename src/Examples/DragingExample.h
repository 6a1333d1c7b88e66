#pragma once
// Drags a cube over the ground plane (height 0): shown while a drag lasts,
// placed under the pointer at each drag step. A click logs "Is clicked...".

#include <memory>

#include "Engine/Input/IBeginDrag.h"
#include "Engine/Input/IClick.h"
#include "Engine/Input/IDrag.h"
#include "Engine/Input/IEndDrag.h"
#include "Engine/Physic/CrossRay.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"

namespace Examples {

class DragingExample : public platform::Behaviour,
                       public Engine::Input::IBeginDrag,
                       public Engine::Input::IDrag,
                       public Engine::Input::IEndDrag,
                       public Engine::Input::IClick {
public:
    static void Describe(platform::TypeBuilder<DragingExample>& t) {
        t.Field("_camera", &DragingExample::_camera).Field("_cube", &DragingExample::_cube);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnBeginDrag(Engine::Input::InputInfo data) override;
    void OnDrag(Engine::Input::InputInfo data) override;
    void OnEndDrag(Engine::Input::InputInfo data) override;
    void OnClick(Engine::Input::InputInfo data) override;

private:
    platform::Ref<platform::Camera> _camera;
    platform::Ref<platform::SceneObject> _cube;
    std::unique_ptr<Engine::Physic::CrossRay> _crossRay;
};

}  // namespace Examples
