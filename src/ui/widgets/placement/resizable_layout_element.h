#pragma once

#include <functional>

#include "engine/canvas/layout.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/widgets/base/populator.h"
#include "ui/widgets/text/scaled_layout.h"

namespace Kelvane::Ui {

/// A layout element that folds open and shut: every size it gives is multiplied by an expansion that moves between 0
/// (folded) and 1 (open) at `moveSpeed` a second, so that its layout group animates the room it takes. Its children
/// are hidden once it is folded, and shown as it starts to open. An unfold always grows from nothing, even one that
/// interrupts a fold. Its minimum and preferred sizes are also scaled as a scaled layout element's are; unset sizes
/// (below 0) stay unset.
class ResizableLayoutElement final : public Component,
                                     public ILayoutElement,
                                     public ILayoutIgnorer,
                                     public LayoutScale {
public:
    static void Describe(TypeBuilder<ResizableLayoutElement>& type);

    bool IgnoreLayout() const override { return ignoreLayout; }
    float MinWidth() const override { return Folded(minWidth * Scale()); }
    float MinHeight() const override { return Folded(minHeight * Scale()); }
    float PreferredWidth() const override { return Folded(preferredWidth * Scale()); }
    float PreferredHeight() const override { return Folded(preferredHeight * Scale()); }
    float FlexibleWidth() const override { return Folded(flexibleWidth); }
    float FlexibleHeight() const override { return Folded(flexibleHeight); }
    int LayoutPriority() const override { return layoutPriority; }

    /// The sizes as authored, before the expansion.
    void SetPreferredSize(Vector2 value);
    void SetMinSize(Vector2 value);
    void SetFlexibleSize(Vector2 value);

    bool Expanded() const { return targetExpansion == 1; }
    void Expand();
    void Contract();
    bool Moving() const { return active; }
    float Expansion() const { return expansion; }
    /// Hides, or shows, every direct child.
    void SetDisabled(bool disabled);
    /// Where the frame time comes from; none gives back the game's scaled frame time.
    void SetDeltaTimeFunction(std::function<float()> function);

    void EngineFrame() override;
    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }
    void OnFieldsChanged() override { SetDirty(); }

    /// With the expansion reached, 0 or 1.
    Event<float> ElementHasResized;
    bool disableWhenContacted = true;
    float moveSpeed = 3;

private:
    /// A negative or NaN size is unset.
    float Folded(float size) const { return size >= 0 ? size * expansion : -1; }
    void SetDirty();

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;
    std::function<float()> deltaTimeFunction;
    float expansion = 1;
    float targetExpansion = 0;
    bool active = false;
};

/// Folds and unfolds a resizable layout element with its node's expanded flag, on UI time, and tells the node when a
/// fold or unfold is over.
///
///     UiResizableLayoutElementPopulator: { layoutElementData: panel/promotion, layoutElement: . }
class UiResizableLayoutElementPopulator final : public UiPopulatorOf<UiDataStorageNodeResizableLayoutElement> {
public:
    static void Describe(TypeBuilder<UiResizableLayoutElementPopulator>& type);
    void Refresh() override;

    Ref<ResizableLayoutElement> layoutElement;

protected:
    bool Setup() override;
    void Shutdown() override;

private:
    void Apply();

    ElementValue<BooleanValue> expanded;
    Connection resized;
};

void RegisterResizableLayoutElement();

}  // namespace Kelvane::Ui
