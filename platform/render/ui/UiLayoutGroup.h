#pragma once
// Places the active children (with a UiRect) of its object in a row, a
// column or a grid, inside the object's rectangle less the padding, with
// spacing between them; the block of children sits in the free space as
// the alignment says. Children keep their own sizes (grid: cellSize).
// The layout pass arranges every frame; Rebuild() does it at once.

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderFields.h"
#include "platform/render/TextAnchor.h"

namespace platform {

class UiRect;

// Canvas units.
struct UiPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(TypeBuilder<UiPadding>& t) {
        t.Field("left", &UiPadding::left).Field("right", &UiPadding::right).Field("top", &UiPadding::top).Field(
            "bottom", &UiPadding::bottom);
    }
};

class UiLayoutGroup : public Behaviour {
public:
    static void Describe(TypeBuilder<UiLayoutGroup>& t) {
        t.Field("padding", &UiLayoutGroup::padding_)
            .Field("spacing", &UiLayoutGroup::spacing_)
            .Field("childAlignment", &UiLayoutGroup::alignment_);
    }

    const UiPadding& Padding() const { return padding_; }
    void SetPadding(const UiPadding& p);
    // x between columns, y between rows (rows and columns use x for a row, y for a column).
    glm::vec2 Spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s);
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a);

    // Arranges the children now, from the object's current size.
    void Rebuild();
    // Layout pass: arrange inside a rectangle of the given size (canvas units).
    virtual void Arrange(glm::vec2 size) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The active children with an enabled rectangle, in order; valid until
    // the next call (one buffer, so a layout pass allocates nothing).
    const std::vector<UiRect*>& Children() const;
    // Puts a child's rectangle at (left, top) of the parent, y down from the top.
    static void Place(UiRect& child, glm::vec2 topLeft, glm::vec2 size);

    UiPadding padding_;
    glm::vec2 spacing_{0.0f};
    TextAnchor alignment_ = TextAnchor::UpperLeft;

private:
    mutable std::vector<UiRect*> children_;
};

class UiHorizontalLayout : public UiLayoutGroup {
public:
    static void Describe(TypeBuilder<UiHorizontalLayout>& t) { t.Base<UiLayoutGroup>(); }
    void Arrange(glm::vec2 size) override;
};

class UiVerticalLayout : public UiLayoutGroup {
public:
    static void Describe(TypeBuilder<UiVerticalLayout>& t) { t.Base<UiLayoutGroup>(); }
    void Arrange(glm::vec2 size) override;
};

// Fills rows left to right, top to bottom. columns 0: as many as fit.
class UiGridLayout : public UiLayoutGroup {
public:
    static void Describe(TypeBuilder<UiGridLayout>& t) {
        t.Base<UiLayoutGroup>().Field("cellSize", &UiGridLayout::cellSize_).Field("columns", &UiGridLayout::columns_);
    }
    glm::vec2 CellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s);
    int Columns() const { return columns_; }
    void SetColumns(int c);
    void Arrange(glm::vec2 size) override;

private:
    glm::vec2 cellSize_{100.0f};
    int columns_ = 0;
};

}  // namespace platform
