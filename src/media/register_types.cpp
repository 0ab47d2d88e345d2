#include "media/register_types.h"

#include "media/audio/audio_manager.h"
#include "media/render/mesh_projector.h"
#include "media/samples/media_sample.h"
#include "ui/widgets/register_types.h"

namespace Kelvane {

void RegisterMediaTypes() {
    RegisterUiWidgetTypes();
    Register<Audio::AudioManager, Audio::AudioSourceHandle>();
    Register<Rendering::MeshProjector>();
    Register<Samples::MediaSampleInitialiser, Samples::SoundBoard, Samples::ProceduralMeshShowcase>();
}

}  // namespace Kelvane
