/*
 * Turns volumes in decibels into linear gains and walks the tree of groups to answer paths, gains
 * and named volumes. The tree exists only as parent pointers, so a path or gain is built from a
 * group upwards and nothing is cached. The mixer gets its groups from its data rows, and exposed
 * names lead to volumes held in the groups themselves.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

namespace Engine {

float DecibelsToGain(float decibels) {
    // -20 gives 0.1 and -6 about 0.5. At -80 the formula would still give 0.0001, so the cut-off
    // makes it exactly 0.
    return decibels <= silentDecibels ? 0.f : std::pow(10.f, decibels / 20);
}

void AudioMixerGroup::Describe(TypeBuilder<AudioMixerGroup>& type) {
    type.Base<DataAsset>().Field("volume", &AudioMixerGroup::volume).Field("parent", &AudioMixerGroup::parent);
}

std::string AudioMixerGroup::Path() const {
    return parent ? parent->Path() + "/" + Name() : Name();
}

float AudioMixerGroup::Gain() const {
    float gain = DecibelsToGain(volume);
    // A parent chain that loops back on itself is cut off after as many steps as could be distinct.
    int steps = 0;
    // Gains multiply up the chain: a group at -6 under a parent at -20 gives about 0.5 * 0.1 =
    // 0.05.
    for (const AudioMixerGroup* above = parent.get(); above && steps < 64; above = above->parent.get(), ++steps) {
        gain *= DecibelsToGain(above->volume);
    }
    return gain;
}

void ExposedParameter::Describe(TypeBuilder<ExposedParameter>& type) {
    type.Field("name", &ExposedParameter::name).Field("group", &ExposedParameter::group);
}

void AudioMixer::Describe(TypeBuilder<AudioMixer>& type) {
    type.Base<DataAsset>().Field("exposed", &AudioMixer::exposed);
}

const TypeInfo& AudioMixer::RowType() const {
    return TypeOf<AudioMixerGroup>();
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::Groups() const {
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
    for (const std::shared_ptr<DataAsset>& row : Rows()) {
        // Rows that are null or of another type fail the cast and are left out.
        if (auto group = std::dynamic_pointer_cast<AudioMixerGroup>(row)) groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view path) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found = Groups();
    // A plain, case-sensitive substring test: "Sfx" finds "Master/Sfx" and also
    // "Master/Sfx/Steps".
    std::erase_if(found, [&](const auto& group) { return group->Path().find(path) == std::string::npos; });
    return found;
}

const ExposedParameter* AudioMixer::Find(std::string_view parameter) const {
    for (const ExposedParameter& item : exposed) {
        // An entry without a group is passed over, so callers can use the group of what they get
        // unchecked.
        if (item.name == parameter && item.group) return &item;
    }
    return nullptr;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const ExposedParameter* found = Find(parameter);
    return found ? std::optional(found->group->volume) : std::nullopt;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const ExposedParameter* found = Find(parameter);
    if (!found) return false;
    found->group->volume = decibels;
    return true;
}

}  // namespace Engine
