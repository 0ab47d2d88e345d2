#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/ui_particles.h"
#include "engine/render/particle_system.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/widgets/base/populator.h"
#include "ui/widgets/images/kelvane_image.h"
#include "ui/widgets/scroll/scroll_selector.h"

namespace Kelvane::Ui {

/// The base of the populators that show the visuals of a selector node's current state: each lists entries, each
/// named by a state string. They poll.
class UiSelectorPopulator : public UiPopulatorOf<UiDataStorageNodeSelector> {
public:
    static void Describe(TypeBuilder<UiSelectorPopulator>& type) {
        type.Base<UiPopulatorOf<UiDataStorageNodeSelector>>().Field("selectorData", &UiSelectorPopulator::node);
    }

    /// Forgets the objects that are about to be destroyed. Only the enable selector can; the others throw
    /// `NotImplementedError`.
    virtual void Dereference(const std::vector<SceneObject*>& objects, const std::vector<Component*>& components);

    /// The first entry named exactly `state`, or null.
    template <class Entry>
    static const Entry* FindEntry(const std::vector<Entry>& entries, std::string_view state) {
        for (const Entry& entry : entries) {
            if (entry.state == state) return &entry;
        }
        return nullptr;
    }

protected:
    bool Setup() override { return node.Get() != nullptr; }
};

/// Switches on the objects of every entry that the current state names, "|" joining several, and then switches off
/// the other entries' objects: one listed by both stays on throughout. Only a change of state touches them.
///
///     UiSelectorPopulatorEnable: { selectorData: panel/tab, stateList: [{ state: Shop, enableList: [Shop] }] }
class UiSelectorPopulatorEnable final : public UiSelectorPopulator {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type) {
            type.Field("state", &Entry::state).Field("enableList", &Entry::enableList);
        }
        std::string state;
        std::vector<Ref<SceneObject>> enableList;
    };

    static void Describe(TypeBuilder<UiSelectorPopulatorEnable>& type) {
        type.Base<UiSelectorPopulator>().Field("stateList", &UiSelectorPopulatorEnable::stateList);
    }

    void Refresh() override;
    void Dereference(const std::vector<SceneObject*>& objects, const std::vector<Component*>& components) override;
    void ReplaceAllInstancesOfSceneObjectWith(const SceneObject& replaced, SceneObject& replacing);

    std::vector<Entry> stateList;

private:
    /// None until the first refresh: an empty state must still apply then.
    std::optional<std::string> previousState;
    std::vector<SceneObject*> selected;
};

/// The sprite and colour of the image node of the current state's entry; the image's own without one.
class UiSelectorPopulatorImage final : public UiSelectorPopulator {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type) {
            type.Field("state", &Entry::state).Field("imageData", &Entry::imageData);
        }
        std::string state;
        Ref<UiDataStorageNodeImage> imageData;
        ElementValue<SpriteValue> spriteValue;
        ElementValue<ColourValue> colourValue;
    };

    static void Describe(TypeBuilder<UiSelectorPopulatorImage>& type) {
        type.Base<UiSelectorPopulator>()
            .Field("image", &UiSelectorPopulatorImage::image)
            .Field("kelvaneImage", &UiSelectorPopulatorImage::kelvaneImage)
            .Field("stateList", &UiSelectorPopulatorImage::stateList);
    }

    void Refresh() override;
    std::vector<std::string> StateNameList() const;
    /// `kelvaneImage` when it is set, else `image`.
    Image* Target() const { return kelvaneImage ? kelvaneImage.Get() : image.Get(); }

    Ref<Image> image;
    Ref<KelvaneImage> kelvaneImage;
    std::vector<Entry> stateList;

protected:
    bool Setup() override;

private:
    std::shared_ptr<Sprite> defaultSprite;
    Colour defaultColour;
};

/// The image colour of the current state's entry; the image's own without one.
class UiSelectorPopulatorImageColour final : public UiSelectorPopulator {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type) {
            type.Field("state", &Entry::state).Field("colourData", &Entry::colourData);
        }
        std::string state;
        /// A constant, or a shared colour node; without either the entry shows the image's own colour.
        ColourValue colourData;
        ElementValue<ColourValue> colourValue;
    };

    static void Describe(TypeBuilder<UiSelectorPopulatorImageColour>& type) {
        type.Base<UiSelectorPopulator>()
            .Field("image", &UiSelectorPopulatorImageColour::image)
            .Field("stateList", &UiSelectorPopulatorImageColour::stateList);
    }

    void Refresh() override;

    Ref<Image> image;
    std::vector<Entry> stateList;

protected:
    bool Setup() override;

private:
    Colour defaultColour;
};

/// Plays the particles of the first entry of the current state and stops those of every other entry: emission ends
/// and what flies lands. Only a change of state touches them. World particles play and stop; UI particles, which
/// come in bursts, throw one burst when played.
class UiParticleSelectorActivatePopulator final : public UiSelectorPopulator {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type) {
            type.Field("state", &Entry::state)
                .Field("activateParticleSystemList", &Entry::activateParticleSystemList)
                .Field("activateUiParticlesList", &Entry::activateUiParticlesList);
        }
        std::string state;
        std::vector<Ref<ParticleSystem>> activateParticleSystemList;
        std::vector<Ref<UiParticles>> activateUiParticlesList;
    };

    static void Describe(TypeBuilder<UiParticleSelectorActivatePopulator>& type) {
        type.Base<UiSelectorPopulator>().Field("stateList", &UiParticleSelectorActivatePopulator::stateList);
    }

    void Refresh() override;

    std::vector<Entry> stateList;

protected:
    bool Setup() override { return UiSelectorPopulator::Setup() && !stateList.empty(); }

private:
    std::optional<std::string> previousState;
};

/// Scrolls its view to the locator named by the current state. A selection the view is not ready for is asked again
/// at every refresh until it is taken; setting the same state again scrolls there again.
///
///     UiSelectorPopulatorScrollView: { selectorData: panel/focus, scrollViewSelector: View }
class UiSelectorPopulatorScrollView final : public UiSelectorPopulator {
public:
    static void Describe(TypeBuilder<UiSelectorPopulatorScrollView>& type) {
        type.Base<UiSelectorPopulator>().Field("scrollViewSelector",
                                               &UiSelectorPopulatorScrollView::scrollViewSelector);
    }

    void Refresh() override;

    Ref<ScrollViewSelector> scrollViewSelector;

protected:
    bool Setup() override;
    void Shutdown() override { stateSet = {}; }

private:
    std::optional<std::string> previousState;
    Connection stateSet;
};

void RegisterSelectorPopulators();

}  // namespace Kelvane::Ui
