#pragma once
// The root of a screen-space UI: its object's children with a UiRect are
// laid out over the whole screen and drawn over the 3D scene, canvases with
// a higher sort order over lower ones. A UiScaler on the same object sets
// how many screen pixels one canvas unit takes.

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class UiScaler;

class UiCanvas : public Behaviour {
public:
    static void Describe(TypeBuilder<UiCanvas>& t) { t.Field("sortOrder", &UiCanvas::sortOrder_); }

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int sortOrder_ = 0;
};

}  // namespace platform
