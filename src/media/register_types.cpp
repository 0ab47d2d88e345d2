#include "media/register_types.h"

#include "media/audio/audio_manager.h"
#include "ui/widgets/register_types.h"

namespace Kelvane {

void RegisterMediaTypes() {
    RegisterUiWidgetTypes();
    Register<Audio::AudioManager, Audio::AudioSourceHandle>();
}

}  // namespace Kelvane
