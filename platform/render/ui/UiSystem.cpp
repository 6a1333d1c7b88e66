/*
 * Keeps a list of canvases, each with its graphics in draw order, and derives layout, hit tests
 * and geometry from it. UpdateLayout sorts the canvases and walks their object trees through
 * Visit, which refills the graphics lists; ray casts read those lists backwards and BuildGeometry
 * reads them forwards. ProcessPointer remembers the target and handlers of a press until the
 * release, and the typing calls go to the focused input field. The methods that read the lists for
 * hits or drawing call UpdateLayout first, which costs little when nothing has changed.
 */
#include "platform/render/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/ComponentCast.h"
#include "platform/core/Runtime.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/ui/UiCanvas.h"
#include "platform/render/ui/UiEventSystem.h"
#include "platform/render/ui/UiGraphic.h"
#include "platform/render/ui/UiInputField.h"
#include "platform/render/ui/UiLayoutGroup.h"
#include "platform/render/ui/UiRect.h"

namespace platform {

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}

void UiSystem::Add(UiCanvas& c) {
    for (const auto& e : canvases_)
        if (e.canvas.Raw() == &c) return;
    canvases_.push_back(CanvasEntry{Ref<UiCanvas>(&c), {}});
}

void UiSystem::Remove(UiCanvas& c) {
    std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas.Raw() == &c || e.canvas == nullptr; });
}

void UiSystem::AddEventSystem(UiEventSystem& e) {
    // Removing first keeps one entry per system; adding it again moves it to the end.
    RemoveEventSystem(e);
    eventSystems_.emplace_back(&e);
}

void UiSystem::RemoveEventSystem(UiEventSystem& e) {
    // Entries of destroyed systems go at the same time.
    std::erase_if(eventSystems_, [&e](const Ref<UiEventSystem>& r) { return !r || r.Get() == &e; });
}

UiEventSystem* UiSystem::FirstEventSystem() const {
    UiEventSystem* found = nullptr;
    int live = 0;
    for (const Ref<UiEventSystem>& r : eventSystems_)
        if (UiEventSystem* e = r.Get(); e && !e->Owner().IsDestroyRequested() && e->IsActiveAndEnabled()) {
            if (!found) found = e;
            ++live;
        }
    if (live <= 1) return found;
    // Several at once (a scene being swapped): the first in scene order, as
    // a scan of the scene would answer.
    for (UiEventSystem* e : runtime_.FindAllComponents<UiEventSystem>())
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

size_t UiSystem::GraphicCount() const {
    size_t n = 0;
    for (const auto& e : canvases_) n += e.graphics.size();
    return n;
}

// Walks the tree parents first: a child's rectangle depends on its parent's, and a group must
// arrange its children before the recursion lays them out. The same order is the draw order, so
// children cover their parent and later siblings cover earlier ones. An object without an enabled
// UiRect passes its parent's rectangle on unchanged.
void UiSystem::Visit(SceneObject& o, glm::vec2 parentMin, glm::vec2 parentSize, float scale, CanvasEntry& entry,
                     bool root) {
    if (!o.IsActiveInTree()) return;
    glm::vec2 min = parentMin, size = parentSize;
    if (UiRect* r = o.FindComponent<UiRect>(); r && r->Enabled()) {
        // The canvas object's own rectangle is the whole screen.
        const ScreenRect c = root ? ScreenRect{parentMin.x, parentMin.y, parentSize.x, parentSize.y}
                                  : LayoutRect(*r, parentMin, parentSize);
        r->SetLaidOut(c, scale, parentMin, parentSize);
        min = c.Min();
        size = {c.width, c.height};
    }
    for (const auto& c : o.Components())
        if (c->IsAlive())
            if (auto* g = ComponentCast<UiGraphic>(c.get()); g && g->IsActiveAndEnabled()) entry.graphics.emplace_back(g);
    if (UiLayoutGroup* group = o.FindComponent<UiLayoutGroup>(); group && group->IsActiveAndEnabled())
        group->Arrange(size);
    for (SceneNode* child : o.Node().Children()) {
        // A nested canvas lays itself out.
        if (!child->Owner().FindComponent<UiCanvas>()) Visit(child->Owner(), min, size, scale, entry, false);
    }
}

void UiSystem::UpdateLayout(bool force) {
    const Device& d = runtime_.GetDevice();
    const glm::ivec2 screen(d.ScreenWidth(), d.ScreenHeight());
    const uint64_t frame = runtime_.GetTime().FrameCount();
    // The first call in each frame runs a full pass even if no rectangle was touched; later calls
    // in that frame repeat it only after a touch or a screen size change.
    if (!force && layoutGeneration_ == UiRect::Generation() && layoutFrame_ == frame && layoutScreen_ == screen)
        return;
    // Dead entries must go before the sort and the loop below, as both dereference the canvas.
    std::erase_if(canvases_, [](const CanvasEntry& e) { return e.canvas == nullptr; });
    // Sorted already in all but the frame an order changed; stable_sort
    // takes a buffer from the heap even then.
    const auto bySortOrder = [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->SortOrder() < b.canvas->SortOrder();
    };
    // The stable sort leaves canvases with equal sort orders in their present order.
    if (!std::is_sorted(canvases_.begin(), canvases_.end(), bySortOrder))
        std::stable_sort(canvases_.begin(), canvases_.end(), bySortOrder);
    for (CanvasEntry& e : canvases_) {
        e.graphics.clear();
        UiCanvas& c = *e.canvas;
        if (!c.IsActiveAndEnabled()) continue;
        const float scale = c.ScaleFactor();
        // Layout works in canvas units: a screen 1080 pixels wide at scale 0.5 is 2160 units wide.
        Visit(c.Owner(), {0.0f, 0.0f}, glm::vec2(screen) / scale, scale, e, true);
    }
    // Arranging children changes their rectangles; that is this pass's own work.
    layoutGeneration_ = UiRect::Generation();
    layoutFrame_ = frame;
    layoutScreen_ = screen;
}

void UiSystem::RaycastCanvas(const UiCanvas& canvas, glm::vec2 point, std::vector<UiRaycastResult>& out) {
    UpdateLayout();
    for (const CanvasEntry& e : canvases_) {
        if (e.canvas.Raw() != &canvas || e.canvas == nullptr) continue;
        const size_t first = out.size();
        // The last graphic drawn is on top, so walking backwards gives topmost first. Testing
        // before the decrement lets the unsigned index end at 0, and an empty list runs no step.
        for (size_t i = e.graphics.size(); i-- > 0;) {
            UiGraphic* g = e.graphics[i].Get();
            if (!g || !g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
            const UiRect* r = g->Rect();
            if (!r || !r->Screen().Contains(point)) continue;
            out.push_back(UiRaycastResult{Ref<SceneObject>(&g->Owner()), Ref<UiGraphic>(g), canvas.SortOrder(),
                                          static_cast<int>(i)});
        }
        (void)first;
    }
}

void UiSystem::RaycastAll(glm::vec2 point, std::vector<UiRaycastResult>& out) {
    UpdateLayout();
    // Highest sort order first; canvases_ is sorted ascending.
    for (size_t k = canvases_.size(); k-- > 0;) {
        const UiCanvas* c = canvases_[k].canvas.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        const UiRayCaster* caster = c->FindComponent<UiRayCaster>();
        if (caster && caster->IsActiveAndEnabled()) RaycastCanvas(*c, point, out);
    }
}

// Searches from the hit object up through its parents, so a press on a label can reach the button
// that holds it. The canvas object is still searched, but nothing above it. A null object gives
// null.
template <class Handler>
Component* UiSystem::FindHandler(SceneObject* o) const {
    for (SceneObject* cur = o; cur; cur = cur->Node().Parent() ? &cur->Node().Parent()->Owner() : nullptr) {
        for (Handler* h : cur->FindComponents<Handler>()) {
            auto* c = dynamic_cast<Component*>(h);
            if (c && c->IsActiveAndEnabled()) return c;
        }
        if (cur->FindComponent<UiCanvas>()) break;
    }
    return nullptr;
}

void UiSystem::SetFocus(UiInputField* field) {
    UiInputField* old = focused_.Get();
    // Replaced before the old field's EndEdit runs: that call clears the focus only if it still
    // points to the old field, so the new focus survives.
    focused_ = Ref<UiInputField>(field);
    if (old && old != field) old->EndEdit();
}

void UiSystem::ProcessPointer() {
    UiEventSystem* events = UiEventSystem::Current();
    if (!events) return;
    const Pointer& p = runtime_.GetPointer();
    // Press and release are tested separately, so both are handled when they fall in the same
    // frame.
    if (p.PressedThisFrame()) {
        scratch_.clear();
        RaycastAll(p.Position(), scratch_);
        SceneObject* top = scratch_.empty() ? nullptr : scratch_.front().object.Get();
        pressData_ = UiPointerEventData(events);
        pressData_.position = pressData_.pressPosition = p.Position();
        pressData_.pressTarget = Ref<SceneObject>(top);
        pressTarget_ = Ref<SceneObject>(top);
        Component* down = FindHandler<IUiPointerDownHandler>(top);
        Component* click = FindHandler<IUiPointerClickHandler>(top);
        // With no down handler, the click handler takes this place, and gets the up if it also
        // handles that.
        pressHandler_ = Ref<Object>(down ? down : click);
        clickHandler_ = Ref<Object>(click);
        // Pressing the focused field itself keeps its edit going; any other press ends it before
        // the down event is delivered.
        if (UiInputField* f = focused_.Get(); f && static_cast<Component*>(f) != click) f->EndEdit();
        if (down) {
            runtime_.Invoke(*down, "OnPointerDown",
                            [&] { dynamic_cast<IUiPointerDownHandler*>(down)->OnPointerDown(pressData_); });
        }
    }
    if (p.ReleasedThisFrame() && pressTarget_.LifeRef()) {
        // A copy of the press data, so handlers see where the press began along with the current
        // position.
        UiPointerEventData data = pressData_;
        data.position = p.Position();
        if (auto* upObj = dynamic_cast<Component*>(pressHandler_.Get())) {
            if (auto* up = dynamic_cast<IUiPointerUpHandler*>(upObj))
                runtime_.Invoke(*upObj, "OnPointerUp", [&] { up->OnPointerUp(data); });
        }
        scratch_.clear();
        // Casts again after the up event, as its handler may have changed the UI. The click needs
        // the same handler at both ends: pressing a button's icon and releasing on its label still
        // counts.
        RaycastAll(p.Position(), scratch_);
        SceneObject* top = scratch_.empty() ? nullptr : scratch_.front().object.Get();
        Component* click = FindHandler<IUiPointerClickHandler>(top);
        if (click && click == dynamic_cast<Component*>(clickHandler_.Get())) {
            runtime_.Invoke(*click, "OnPointerClick",
                            [&] { dynamic_cast<IUiPointerClickHandler*>(click)->OnPointerClick(data); });
        }
        pressTarget_ = nullptr;
        pressTarget_.Reset(nullptr, nullptr);
        pressHandler_.Reset(nullptr, nullptr);
        clickHandler_.Reset(nullptr, nullptr);
    }
}

const std::vector<SpriteVertex>& UiSystem::BuildGeometry() {
    UpdateLayout();
    geometry_.clear();
    // Canvases are in ascending sort order, so higher ones are appended later and drawn over the
    // others.
    for (const CanvasEntry& e : canvases_) {
        const UiCanvas* c = e.canvas.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        for (const auto& g : e.graphics)
            if (const UiGraphic* gr = g.Get(); gr && gr->IsActiveAndEnabled()) gr->AppendGeometry(geometry_);
    }
    return geometry_;
}

void UiSystem::OnRender() {
    UpdateLayout();
    // Comes before BuildGeometry, which updates the layout again, so rectangles moved by event
    // handlers are drawn in their new place this frame.
    ProcessPointer();
    Renderer* r = runtime_.FindSubsystem<Renderer>();
    if (r && r->Gpu()) {
        const Device& d = runtime_.GetDevice();
        r->Gpu()->DrawScreen(BuildGeometry(), d.ScreenWidth(), d.ScreenHeight());
    }
}

// Typed input is dropped when no field has the focus.
void UiSystem::TypeText(const std::string& utf8) {
    if (UiInputField* f = focused_.Get()) f->Append(utf8);
}
void UiSystem::TypeBackspace() {
    if (UiInputField* f = focused_.Get()) f->Backspace();
}
void UiSystem::TypeEnter() {
    if (UiInputField* f = focused_.Get()) f->EndEdit();
}

}  // namespace platform
