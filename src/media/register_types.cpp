/*
 * Registers this library's audio, rendering, timeline and sample types in one call, and declares
 * the audio log category.
 */
#include "media/register_types.h"

#include "framework/logging/debug_logging.h"
#include "media/audio/audio_manager.h"
#include "media/render/gui_helper.h"
#include "media/render/mesh_projector.h"
#include "media/render/render_to_texture.h"
#include "media/render/spherical_camera_control.h"
#include "media/samples/media_sample.h"
#include "media/timeline/timeline_clips.h"
#include "ui/widgets/register_types.h"

namespace Kelvane {

void RegisterMediaTypes() {
    // The UI widget library is registered from here, so a program that uses this library needs no
    // separate call for it.
    RegisterUiWidgetTypes();
    // A new type of this library has to be added to one of these lists, or content cannot refer to
    // it.
    Register<Audio::AudioManager, Audio::AudioSourceHandle>();
    Register<Rendering::MeshProjector, Rendering::RenderManager, Rendering::RenderToTextureCreator,
             Rendering::RenderToTextureUsage, Rendering::HorizontalFov, Rendering::HorizontalSize,
             Rendering::SphericalCameraControl, Rendering::LightmapMerger>();
    Register<Timeline::AnimatorEnablePlayableAsset, Timeline::CutsceneBarsPlayableAsset,
             Timeline::DestroyObjectsPlayableAsset, Timeline::FadeToBlackPlayableAsset,
             Timeline::LegacyAnimationPlayableAsset, Timeline::NotificationTriggerPlayableAsset,
             Timeline::FadeTypewritePlayableAsset, Timeline::SetAnimatorStatePlayableAsset>();
    Register<Samples::MediaSampleInitialiser, Samples::SoundBoard, Samples::ProceduralMeshShowcase>();
    // Declared along with the types, so the category is known before an AudioManager exists.
    DebugLogging::DeclareCategory(std::string(Audio::AudioManager::logCategory));
}

}  // namespace Kelvane
