/*
 * Registers the localised and raw text selector populators, each for plain and distance-field
 * text.
 */
#include "ui/widgets/selectors/text_selector_populators.h"

namespace Kelvane::Ui {

void RegisterTextSelectorPopulators() {
    Register<UiSelectorPopulatorText, UiSelectorPopulatorRawText, UiSelectorPopulatorMeshText,
             UiSelectorPopulatorRawMeshText>();
}

}  // namespace Kelvane::Ui
