/*
 * Computes child rectangles for rows, columns and grids. The layout pass calls Arrange with the
 * size of the group's rectangle; each Arrange collects the eligible children, measures the whole
 * block, shifts it by the alignment and hands every child to Place. Positions are worked out from
 * the top left with y down, and Place alone converts them to the y-up rectangles. Setters only
 * bump the UiRect generation, so the work happens in the next pass unless Rebuild forces one.
 */
#include "platform/render/ui/UiLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/UiRect.h"
#include "platform/render/ui/UiSystem.h"

namespace platform {

void UiLayoutGroup::SetPadding(const UiPadding& p) {
    padding_ = p;
    UiRect::Touch();
}
void UiLayoutGroup::SetSpacing(glm::vec2 s) {
    spacing_ = s;
    UiRect::Touch();
}
void UiLayoutGroup::SetChildAlignment(TextAnchor a) {
    alignment_ = a;
    UiRect::Touch();
}
void UiLayoutGroup::OnEnable() { UiRect::Touch(); }
void UiLayoutGroup::OnDisable() { UiRect::Touch(); }

void UiLayoutGroup::Rebuild() {
    // The whole pass: the group's own rectangle may depend on its parents.
    GetRuntime().GetSubsystem<UiSystem>().UpdateLayout(true);
}

const std::vector<UiRect*>& UiLayoutGroup::Children() const {
    std::vector<UiRect*>& out = children_;
    out.clear();
    for (SceneNode* c : Node().Children()) {
        SceneObject& o = c->Owner();
        if (!o.IsActiveSelf()) continue;
        if (UiRect* r = o.FindComponent<UiRect>(); r && r->Enabled()) out.push_back(r);
    }
    return out;
}

// Overwrites the child's anchors, position and size. With both anchors on one point the size is
// the child's full size. Example: topLeft (10, 20), size (100, 40) and pivot (0.5, 0.5) give
// position (60, -40).
void UiLayoutGroup::Place(UiRect& child, glm::vec2 topLeft, glm::vec2 size) {
    // Anchored at the parent's top-left corner; position is the pivot's offset.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSize(size);
    const glm::vec2 p = child.Pivot();
    child.SetPosition({topLeft.x + p.x * size.x, -(topLeft.y + (1.0f - p.y) * size.y)});
}

void UiHorizontalLayout::Arrange(glm::vec2 size) {
    const auto& kids = Children();
    if (kids.empty()) return;
    float total = 0.0f, tallest = 0.0f;
    for (const UiRect* k : kids) {
        total += k->Size().x;
        tallest = std::max(tallest, k->Size().y);
    }
    // The early return on no children matters here: size() is unsigned, and 0 - 1 would wrap to a
    // huge count.
    total += spacing_.x * static_cast<float>(kids.size() - 1);
    const glm::vec2 inner(size.x - padding_.left - padding_.right, size.y - padding_.top - padding_.bottom);
    const glm::vec2 f = TextAnchorFraction(alignment_);
    // The free space is shared out by the fraction: inner 300, total 200 and f.x 0.5 start the row
    // 50 past the left padding. A row that is too long makes it negative, and the row then
    // overflows.
    float x = padding_.left + (inner.x - total) * f.x;
    for (UiRect* k : kids) {
        const glm::vec2 s = k->Size();
        // The fraction counts up from the bottom while y runs down, hence 1 - f.y.
        const float y = padding_.top + (inner.y - s.y) * (1.0f - f.y);
        Place(*k, {x, y}, s);
        x += s.x + spacing_.x;
    }
}

void UiVerticalLayout::Arrange(glm::vec2 size) {
    const auto& kids = Children();
    if (kids.empty()) return;
    float total = 0.0f;
    for (const UiRect* k : kids) total += k->Size().y;
    total += spacing_.y * static_cast<float>(kids.size() - 1);
    const glm::vec2 inner(size.x - padding_.left - padding_.right, size.y - padding_.top - padding_.bottom);
    const glm::vec2 f = TextAnchorFraction(alignment_);
    float y = padding_.top + (inner.y - total) * (1.0f - f.y);
    for (UiRect* k : kids) {
        const glm::vec2 s = k->Size();
        const float x = padding_.left + (inner.x - s.x) * f.x;
        Place(*k, {x, y}, s);
        y += s.y + spacing_.y;
    }
}

void UiGridLayout::SetCellSize(glm::vec2 s) {
    cellSize_ = s;
    UiRect::Touch();
}
void UiGridLayout::SetColumns(int c) {
    columns_ = std::max(0, c);
    UiRect::Touch();
}

void UiGridLayout::Arrange(glm::vec2 size) {
    const auto& kids = Children();
    if (kids.empty()) return;
    const glm::vec2 inner(size.x - padding_.left - padding_.right, size.y - padding_.top - padding_.bottom);
    int cols = columns_;
    if (cols <= 0) {
        // n cells need only n - 1 gaps, so one spacing is added to the width before dividing:
        // inner 320, cell 100 and spacing 10 give 330 / 110 = 3 columns. The lower bound keeps the
        // divisor above zero.
        cols = static_cast<int>(std::floor((inner.x + spacing_.x) / std::max(1e-3f, cellSize_.x + spacing_.x)));
        cols = std::max(1, cols);
    }
    const int n = static_cast<int>(kids.size());
    // No more columns than children, so the alignment works on the width really filled.
    cols = std::min(cols, n);
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (n + cols - 1) / cols;
    const glm::vec2 block(cols * cellSize_.x + (cols - 1) * spacing_.x, rows * cellSize_.y + (rows - 1) * spacing_.y);
    const glm::vec2 f = TextAnchorFraction(alignment_);
    const glm::vec2 start(padding_.left + (inner.x - block.x) * f.x, padding_.top + (inner.y - block.y) * (1.0f - f.y));
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, r = i / cols;
        Place(*kids[static_cast<size_t>(i)],
              start + glm::vec2(c * (cellSize_.x + spacing_.x), r * (cellSize_.y + spacing_.y)), cellSize_);
    }
}

}  // namespace platform

PLATFORM_REGISTER_RECORD(platform::UiPadding, "Platform.UiPadding")
PLATFORM_REGISTER_COMPONENT(platform::UiLayoutGroup, "Platform.UiLayoutGroup")
PLATFORM_REGISTER_COMPONENT(platform::UiHorizontalLayout, "Platform.UiHorizontalLayout")
PLATFORM_REGISTER_COMPONENT(platform::UiVerticalLayout, "Platform.UiVerticalLayout")
PLATFORM_REGISTER_COMPONENT(platform::UiGridLayout, "Platform.UiGridLayout")
