/*
 * Registers the types of the user interface through one call, the model's types ahead of the
 * widgets'. The work is handed on to one function per group; in the scroll groups, for instance,
 * that function passes the group's classes to Register together. Nothing is computed or kept here,
 * so what matters is which calls are in the list and in what order they stand.
 */
#include "ui/widgets/register_types.h"

#include "ui/model/register_types.h"
#include "ui/widgets/base/canvas_group_populators.h"
#include "ui/widgets/base/property_populators.h"
#include "ui/widgets/controls/button_populators.h"
#include "ui/widgets/controls/control_populators.h"
#include "ui/widgets/controls/entry_populators.h"
#include "ui/widgets/fitting/landscape_layout.h"
#include "ui/widgets/fitting/notch_adjustments.h"
#include "ui/widgets/fitting/screen_fitting.h"
#include "ui/widgets/images/animate_populators.h"
#include "ui/widgets/images/image_populators.h"
#include "ui/widgets/images/image_variants.h"
#include "ui/widgets/images/kelvane_image.h"
#include "ui/widgets/images/mesh_populators.h"
#include "ui/widgets/images/render_texture.h"
#include "ui/widgets/images/video_player_populator.h"
#include "ui/widgets/lists/list_populators.h"
#include "ui/widgets/lists/prefab_populators.h"
#include "ui/widgets/placement/position_populators.h"
#include "ui/widgets/placement/rect_follower.h"
#include "ui/widgets/placement/resizable_layout_element.h"
#include "ui/widgets/placement/transform_populators.h"
#include "ui/widgets/scroll/page_snap.h"
#include "ui/widgets/scroll/scroll_rect.h"
#include "ui/widgets/scroll/scroll_selector.h"
#include "ui/widgets/scroll/scroll_view_populators.h"
#include "ui/widgets/selectors/animated_selector_populators.h"
#include "ui/widgets/selectors/selector_populators.h"
#include "ui/widgets/selectors/text_selector_populators.h"
#include "ui/widgets/text/best_fit_text.h"
#include "ui/widgets/text/scaled_layout.h"
#include "ui/widgets/text/text_populators.h"
#include "ui/widgets/text/typewrite.h"
#include "ui/widgets/widgets_sample.h"

namespace Kelvane {

// Adding a widget group takes two edits, the include and the call: with the include alone the code
// still builds, but this function leaves the group's types out. No flag remembers an earlier run,
// so a second call goes through the whole list again.
void RegisterUiWidgetTypes() {
    // Populators are written against model nodes (UiScrollViewPopulator derives from
    // UiPopulatorOf<UiDataStorageNodeScrollView>), so the model's types are in place before the
    // first of them is registered.
    Kelvane::RegisterUiModelTypes();
    Ui::RegisterPropertyPopulators();
    Ui::RegisterButtonPopulators();
    Ui::RegisterCanvasGroupPopulators();
    Ui::RegisterSelectorPopulators();
    Ui::RegisterImagePopulators();
    Ui::RegisterTextPopulators();
    Ui::RegisterAnimatePopulators();
    Ui::RegisterAnimatedSelectorPopulators();
    Ui::RegisterTextSelectorPopulators();
    Ui::RegisterKelvaneImage();
    Ui::RegisterImageVariants();
    Ui::RegisterScreenFitting();
    Ui::RegisterLandscapeLayout();
    Ui::RegisterScaledLayout();
    Ui::RegisterScrollRect();
    // Brings in two classes, the page snap and the row of dots that reads it.
    Ui::RegisterPageSnap();
    Ui::RegisterScrollViewPopulators();
    Ui::RegisterListPopulators();
    Ui::RegisterPrefabPopulators();
    Ui::RegisterTransformPopulators();
    Ui::RegisterResizableLayoutElement();
    Ui::RegisterRenderTexture();
    Ui::RegisterNotchAdjustments();
    Ui::RegisterControlPopulators();
    Ui::RegisterVideoPlayerPopulator();
    Ui::RegisterMeshPopulators();
    Ui::RegisterWidgetsSample();
    Ui::RegisterEntryPopulators();
    Ui::RegisterPositionPopulators();
    Ui::RegisterRectFollower();
    // Covers the locators as well as the selector that scrolls to them.
    Ui::RegisterScrollSelector();
    Ui::RegisterTypewrite();
    Ui::RegisterBestFitText();
}

}  // namespace Kelvane
