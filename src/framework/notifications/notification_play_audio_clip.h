#pragma once

#include <memory>
#include <string>

#include "framework/notifications/notification.h"

namespace Kelvane {

/// How to play one clip. Shared by reference: whoever posts it may change a field for every holder.
struct AudioClipProperties {
    static void Describe(TypeBuilder<AudioClipProperties>& type) {
        type.Field("clipName", &AudioClipProperties::clipName)
            .Field("playOnAwake", &AudioClipProperties::playOnAwake)
            .Field("looped", &AudioClipProperties::looped)
            .Field("volume", &AudioClipProperties::volume)
            .Field("spatialBlend", &AudioClipProperties::spatialBlend)
            .Field("releaseClipOnCancel", &AudioClipProperties::releaseClipOnCancel)
            .Field("audioMixer", &AudioClipProperties::audioMixer)
            .Field("audioMixerGroup", &AudioClipProperties::audioMixerGroup);
    }

    AudioClipProperties() = default;
    explicit AudioClipProperties(std::string setClipName, float setSpatialBlend = 1, bool setLooped = false)
        : clipName(std::move(setClipName)), looped(setLooped), spatialBlend(setSpatialBlend) {}

    std::string ToString() const { return Helper::TypeHelper::GetDebugString(*this); }

    std::string clipName;  ///< The clip's resource name.
    bool playOnAwake = true;
    bool looped = false;
    float volume = 1;
    float spatialBlend = 1;  ///< 0 plays the clip flat, 1 fully placed at its object.
    bool releaseClipOnCancel = false;
    std::string audioMixer;  ///< Names of the mixer and group to route through, or empty.
    std::string audioMixerGroup;
};

/// Asks the audio manager to play a clip, on an object or nowhere in particular, after a delay in seconds.
class NotificationPlayAudioClip final : public BaseNotification {
public:
    explicit NotificationPlayAudioClip(std::shared_ptr<AudioClipProperties> properties, SceneObject* parent = nullptr,
                                       float delay = 0)
        : properties(std::move(properties)), parent(parent), delay(delay) {}

    std::shared_ptr<AudioClipProperties> properties;
    Ref<SceneObject> parent;
    float delay;
};

}  // namespace Kelvane
