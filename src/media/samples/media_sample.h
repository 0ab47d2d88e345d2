#pragma once

#include <memory>
#include <string>

#include "data/scenes/scene_initialiser.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/text.h"
#include "engine/render/texture.h"
#include "framework/notifications/notification_behaviour.h"
#include "framework/notifications/notification_play_audio_clip.h"

namespace Kelvane::Samples {

/// The media sample's start: the scene's managers, the audio manager and the render manager, then the theme fading in.
///
///     MediaSampleInitialiser: { theme: sounds/theme, fadePerSecond: 40 }
class MediaSampleInitialiser final : public SceneInitialiser {
public:
    static void Describe(TypeBuilder<MediaSampleInitialiser>& type);

    std::string theme;
    float fadePerSecond = 40;

    void OnInitialise() override;
    void OnSceneInitialisationComplete() override;
};

/// A button that asks for its sound on the bus, as the UI's buttons do, and two that mute effects and music for the
/// player; their labels say what is heard.
class SoundBoard final : public BaseNotificationBehaviour {
public:
    static void Describe(TypeBuilder<SoundBoard>& type);

    Ref<Button> soundButton;
    Ref<Button> muteButton;
    Ref<Text> muteLabel;
    Ref<Button> musicButton;
    Ref<Text> musicLabel;
    std::shared_ptr<AudioClipProperties> sound = std::make_shared<AudioClipProperties>();

    void Setup(IInitialiser& initialiser) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ShowMute();
    Connections connections;
};

/// Lays out one of each mesh built in code, three to a row, each in its colour over `texture` (none for plain).
class ProceduralMeshShowcase final : public EngineBehaviour {
public:
    static void Describe(TypeBuilder<ProceduralMeshShowcase>& type);

    float spacing = 2.5f;
    std::shared_ptr<Texture> texture;

    void OnWake() override;
};

}  // namespace Kelvane::Samples
