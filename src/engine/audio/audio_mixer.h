#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/data_asset.h"

namespace Engine {

/// Decibels at or below which a group is silent.
inline constexpr float silentDecibels = -80;
/// The gain of that many decibels: 1 at 0, 0 at `silentDecibels` and below.
float DecibelsToGain(float decibels);

/// One bus of an `AudioMixer`: the sounds sent to it are scaled by its volume and by every group above it. A mixer's
/// rows, named by their keys.
class AudioMixerGroup : public DataAsset {
public:
    static void Describe(TypeBuilder<AudioMixerGroup>& type);

    /// In decibels.
    float volume = 0;
    /// The group it feeds, or none for the mixer's top.
    std::shared_ptr<AudioMixerGroup> parent;

    /// Its names from the top down, joined by "/": "Master/MasterSfx".
    std::string Path() const;
    /// Its own gain times that of every group above it.
    float Gain() const;
};

/// A volume of a group that can be read and set by name.
struct ExposedParameter {
    static void Describe(TypeBuilder<ExposedParameter>& type);

    std::string name;
    std::shared_ptr<AudioMixerGroup> group;
};

/// A tree of groups, authored as content, with some of their volumes exposed by name.
class AudioMixer : public DataAsset {
public:
    static void Describe(TypeBuilder<AudioMixer>& type);

    std::vector<std::shared_ptr<AudioMixerGroup>> Groups() const;
    /// The groups whose paths contain `path`, in authored order; all for an empty one.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view path) const;
    /// None when it exposes no such parameter.
    std::optional<float> GetFloat(std::string_view parameter) const;
    /// False, changing nothing, when it exposes no such parameter.
    bool SetFloat(std::string_view parameter, float decibels);

    std::vector<ExposedParameter> exposed;

    const TypeInfo& RowType() const override;

private:
    const ExposedParameter* Find(std::string_view parameter) const;
};

}  // namespace Engine
