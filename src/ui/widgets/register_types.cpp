#include "ui/widgets/register_types.h"

#include "ui/model/register_types.h"
#include "ui/widgets/animate_populators.h"
#include "ui/widgets/animated_selector_populators.h"
#include "ui/widgets/best_fit_text.h"
#include "ui/widgets/button_populators.h"
#include "ui/widgets/canvas_group_populators.h"
#include "ui/widgets/control_populators.h"
#include "ui/widgets/entry_populators.h"
#include "ui/widgets/image_populators.h"
#include "ui/widgets/image_variants.h"
#include "ui/widgets/kelvane_image.h"
#include "ui/widgets/list_populators.h"
#include "ui/widgets/mesh_populators.h"
#include "ui/widgets/notch_adjustments.h"
#include "ui/widgets/page_snap.h"
#include "ui/widgets/position_populators.h"
#include "ui/widgets/prefab_populators.h"
#include "ui/widgets/property_populators.h"
#include "ui/widgets/rect_follower.h"
#include "ui/widgets/render_texture.h"
#include "ui/widgets/resizable_layout_element.h"
#include "ui/widgets/scaled_layout.h"
#include "ui/widgets/screen_fitting.h"
#include "ui/widgets/scroll_rect.h"
#include "ui/widgets/scroll_selector.h"
#include "ui/widgets/scroll_view_populators.h"
#include "ui/widgets/selector_populators.h"
#include "ui/widgets/text_populators.h"
#include "ui/widgets/text_selector_populators.h"
#include "ui/widgets/transform_populators.h"
#include "ui/widgets/typewrite.h"
#include "ui/widgets/video_player_populator.h"
#include "ui/widgets/widgets_sample.h"

namespace Kelvane {

void RegisterUiWidgetTypes() {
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
    Ui::RegisterScaledLayout();
    Ui::RegisterScrollRect();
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
    Ui::RegisterScrollSelector();
    Ui::RegisterTypewrite();
    Ui::RegisterBestFitText();
}

}  // namespace Kelvane
