/*
 * Drives a small media scene in three independent parts. The initialiser acquires its managers
 * first and starts the theme only once the scene's initialisation is complete. The sound board
 * turns clicks into a notification on the bus or a flip of the audio manager's mutes, and reads
 * the mute state back from there for its labels. The mesh showcase builds its children once, on
 * waking.
 */
#include "media/samples/media_sample.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "media/audio/audio_manager.h"
#include "media/render/mesh_helper.h"
#include "media/render/render_to_texture.h"

namespace Kelvane::Samples {

using Audio::AudioManager;
using Rendering::MeshHelper;

void MediaSampleInitialiser::Describe(TypeBuilder<MediaSampleInitialiser>& type) {
    type.Base<SceneInitialiser>()
        .Field("theme", &MediaSampleInitialiser::theme)
        .Field("fadePerSecond", &MediaSampleInitialiser::fadePerSecond);
}

void MediaSampleInitialiser::OnInitialise() {
    SceneInitialiser::OnInitialise();
    AcquireManager<AudioManager>();
    AcquireManager<Rendering::RenderManager>();
}

void MediaSampleInitialiser::OnSceneInitialisationComplete() {
    // A scene without a theme leaves the music alone altogether.
    if (theme.empty()) return;
    AudioManager& audio = GetManager<AudioManager>();
    auto track = std::make_shared<Audio::MusicAudioClipProperties>(theme);
    track->audioMixer = AudioManager::MasterMixerName;
    // The track fades a volume of its own below the music's, which the player's mute keeps to itself.
    track->audioMixerGroup = "Tracks";
    track->exposedVolumeParameter = "TracksVolume";
    track->spatialBlend = 0;
    // The track goes in before it is played, because PlayMusic is given only the theme's name and
    // none of the mixer settings made above.
    audio.InitialiseMusic({track});
    audio.PlayMusic(theme, AudioManager::MixerMutedVolume, fadePerSecond, true);
}

void SoundBoard::Describe(TypeBuilder<SoundBoard>& type) {
    type.Base<BaseNotificationBehaviour>()
        .Field("soundButton", &SoundBoard::soundButton)
        .Field("muteButton", &SoundBoard::muteButton)
        .Field("muteLabel", &SoundBoard::muteLabel)
        .Field("musicButton", &SoundBoard::musicButton)
        .Field("musicLabel", &SoundBoard::musicLabel)
        .Field("sound", &SoundBoard::sound);
}

void SoundBoard::Setup(IInitialiser& initialiser) {
    BaseNotificationBehaviour::Setup(initialiser);
    // Shows the mutes as they stand now, so the labels are right before the first click.
    ShowMute();
}

// Connects afresh on each enabling, with handlers that capture `this`; OnDisabled must drop them.
// Were they left, a second enabling would connect a mute button twice, and one click would flip
// the mute on and straight back off.
void SoundBoard::OnEnabled() {
    BaseNotificationBehaviour::OnEnabled();
    if (soundButton) {
        connections += soundButton->Clicked.Add([this] {
            // The board can be enabled before it is set up, so an early click is dropped instead
            // of reaching the bus.
            if (IsSetUp()) Trigger(NotificationPlayAudioClip(sound, nullptr, 0));
        });
    }
    if (muteButton) {
        connections += muteButton->Clicked.Add([this] {
            if (AudioManager* audio = AudioManager::Instance()) audio->SetSfxMuted(!audio->SfxMuted());
            ShowMute();
        });
    }
    if (musicButton) {
        connections += musicButton->Clicked.Add([this] {
            if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicMuted(!audio->MusicMuted());
            ShowMute();
        });
    }
}

void SoundBoard::OnDisabled() {
    connections.Clear();
    BaseNotificationBehaviour::OnDisabled();
}

void SoundBoard::ShowMute() {
    const auto muted = [](Audio::AudioCategory category) {
        // Asked of a static function, so the labels can be set even when there is no audio manager
        // instance.
        return AudioManager::IsCategoryMuted(category, std::string(AudioManager::muteReason));
    };
    if (muteLabel) muteLabel->SetText(muted(Audio::AudioCategory::Sfx) ? "Sound off" : "Sound on");
    if (musicLabel) musicLabel->SetText(muted(Audio::AudioCategory::Music) ? "Music off" : "Music on");
}

void ProceduralMeshShowcase::Describe(TypeBuilder<ProceduralMeshShowcase>& type) {
    type.Base<EngineBehaviour>()
        .Field("spacing", &ProceduralMeshShowcase::spacing)
        .Field("texture", &ProceduralMeshShowcase::texture);
}

void ProceduralMeshShowcase::OnWake() {
    EngineBehaviour::OnWake();
    const Vector3 up = MeshHelper::defaultGenerationAxis;
    const std::pair<std::shared_ptr<Mesh>, Colour> shapes[] = {
        {MeshHelper::GenerateCuboid(Vector3(1.4f), Vector3(0), up), *Colour::Parse("#E0533D")},
        {MeshHelper::GenerateCylinder(1.6f, 0.7f, 16, Vector3(0, -0.8f, 0), up), *Colour::Parse("#F2B134")},
        {MeshHelper::GenerateCone(0, 0.8f, 1.6f, 0, 16, Vector3(0, -0.8f, 0), up), *Colour::Parse("#4FB06D")},
        {MeshHelper::GenerateFrustum(0.2f, 1.6f, glm::radians(35.f), Vector3(0, -0.9f, 0), up),
         *Colour::Parse("#3D8BE0")},
        {MeshHelper::GenerateTorus(Vector3(0), Vector3(0, 0.6f, -1)), *Colour::Parse("#9B59B6")},
        {MeshHelper::GenerateSphere(0.8f, Vector3(0)), *Colour::Parse("#EDEDED")},
    };
    // Three to a row, the first row behind the second.
    constexpr int perRow = 3;
    // With the default spacing of 2.5, shape 0 has column -1 and row 0 and lands at (-2.5, 0,
    // 2.5); shape 4 has column 0 and row 1 and lands at the origin.
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        const auto& [mesh, colour] = shapes[i];
        const auto column = static_cast<float>(static_cast<int>(i) % perRow) - (perRow - 1) / 2.f;
        const auto row = static_cast<float>(static_cast<int>(i) / perRow);
        // Made as a child of this object, so the grid moves and turns with it.
        SceneObject& shown = SceneObject::Create(mesh->Name(), &GetObject());
        shown.SetLocalPosition(Vector3(column * spacing, 0, (1 - row) * spacing));
        auto& renderer = shown.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        // A material for each shape, since a shared one would leave them all in the last colour
        // set.
        renderer.material = MakeAsset<Material>();
        renderer.material->SetColour("colour", colour);
        renderer.material->texture = texture;
    }
}

}  // namespace Kelvane::Samples
