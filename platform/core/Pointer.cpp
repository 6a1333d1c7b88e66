/*
 * Folds the queued events into one frame's state. Pressed and released are set only when held
 * changes, so a press and release within one frame set both and leave held false.
 */
#include "platform/core/Pointer.h"

namespace platform {

void Pointer::BeginFrame() {
    pressed_ = false;
    released_ = false;
    for (const PointerEvent& e : queued_) {
        position_ = e.position;
        switch (e.action) {
            case PointerAction::Press:
                if (!held_) pressed_ = true;
                held_ = true;
                break;
            case PointerAction::Release:
                if (held_) released_ = true;
                held_ = false;
                break;
            case PointerAction::Move: break;
        }
    }
    queued_.clear();
}

}  // namespace platform
