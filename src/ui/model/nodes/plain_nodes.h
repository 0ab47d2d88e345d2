/*
 * Declares nodes that hold the settings of UI elements and describe them to a `TypeBuilder` by
 * field name and member pointer. A new setting takes two steps: declare the member and add it to
 * `Describe`. Lookup data that can be rebuilt is left out of the description. A few nodes carry
 * logic: the material node searches its holders by property name, the mesh node keeps a map of its
 * colours, and the localised colour node chooses between entries, a reference and its own value.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/notifications/notification_play_audio_clip.h"
#include "ui/model/values/value_types.h"

namespace Kelvane::Ui {

// Nodes that only hold values, which the populator of their element kind mirrors onto the element.

/// A sound that other nodes post.
class UiDataStorageNodeAudioClip final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeAudioClip>& type) {
        // The pointer must stay non-null: the animation selectors write `spatialBlend` through it
        // after checking only that the clip node exists. The initialiser of the member gives a new
        // node its properties from the start.
        type.Base<UiDataStorageNode>().Field("audioClipProperties", &UiDataStorageNodeAudioClip::audioClipProperties);
    }
    /// Shared with whoever posts it; a clone has its own copy.
    std::shared_ptr<AudioClipProperties> audioClipProperties = std::make_shared<AudioClipProperties>();
};

class UiDataStorageNodeCanvas final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeCanvas>& type) {
        type.Base<UiDataStorageNode>()
            .Field("disabled", &UiDataStorageNodeCanvas::disabled)
            .Field("enableSorting", &UiDataStorageNodeCanvas::enableSorting)
            .Field("sortOrder", &UiDataStorageNodeCanvas::sortOrder);
    }
    // A holder keeps "unassigned" apart from its value, so a false or zero that was set differs
    // from one never set. Test `Assigned()` before reading `Value()`, as the index selector does.
    BooleanValue disabled, enableSorting;
    IntegerValue sortOrder;
};

/// Whether the element's scene object is active.
class UiDataStorageNodeEnable final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeEnable>& type) {
        type.Base<UiDataStorageNode>().Field("enabledSelf", &UiDataStorageNodeEnable::enabledSelf);
    }
    BooleanValue enabledSelf;
};

// Open for derivation, unlike the final nodes around it. A derived node names this type in `Base`
// to carry the five fields over, as the screen rectangle node does with its own base.
class UiDataStorageNodeImage : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeImage>& type) {
        type.Base<UiDataStorageNode>()
            .Field("sprite", &UiDataStorageNodeImage::sprite)
            .Field("colour", &UiDataStorageNodeImage::colour)
            .Field("disabled", &UiDataStorageNodeImage::disabled)
            .Field("material", &UiDataStorageNodeImage::material)
            .Field("fillAmount", &UiDataStorageNodeImage::fillAmount);
    }
    SpriteValue sprite;
    ColourValue colour;
    BooleanValue disabled;
    MaterialValue material;
    FloatValue fillAmount;
};

/// A flip-book image.
class UiDataStorageNodeImageSequence final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeImageSequence>& type) {
        type.Base<UiDataStorageNode>()
            .Field("spriteArray", &UiDataStorageNodeImageSequence::spriteArray)
            .Field("colour", &UiDataStorageNodeImageSequence::colour)
            .Field("disabled", &UiDataStorageNodeImageSequence::disabled)
            .Field("speed", &UiDataStorageNodeImageSequence::speed)
            .Field("index", &UiDataStorageNodeImageSequence::index);
    }
    SpriteArrayValue spriteArray;
    ColourValue colour;
    BooleanValue disabled;
    FloatValue speed;
    IntegerValue index;
};

class UiDataStorageNodeRawImage : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeRawImage>& type) {
        type.Base<UiDataStorageNode>().Field("texture", &UiDataStorageNodeRawImage::texture);
    }
    TextureValue texture;
};

class UiDataStorageNodeLayoutGroup final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeLayoutGroup>& type) {
        type.Base<UiDataStorageNode>().Field("childAlignment", &UiDataStorageNodeLayoutGroup::childAlignment);
    }
    TextAnchorValue childAlignment;
};

class UiDataStorageNodeSortingGroup final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeSortingGroup>& type) {
        type.Base<UiDataStorageNode>().Field("sortingOrder", &UiDataStorageNodeSortingGroup::sortingOrder);
    }
    IntegerValue sortingOrder;
};

class UiDataStorageNodeOutline final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeOutline>& type) {
        type.Base<UiDataStorageNode>().Field("colour", &UiDataStorageNodeOutline::colour);
    }
    ColourValue colour;
};

class UiDataStorageNodeParticles final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeParticles>& type) {
        type.Base<UiDataStorageNode>().Field("colour", &UiDataStorageNodeParticles::colour);
    }
    ColourValue colour;
};

/// The id under which the element's onboarding populator offers its linked component.
class UiDataStorageNodeOnboarding final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeOnboarding>& type) {
        type.Base<UiDataStorageNode>().Field("onboardingElementId", &UiDataStorageNodeOnboarding::onboardingElementId);
    }
    StringValue onboardingElementId;
};

class UiDataStorageNodeScreenPosition : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeScreenPosition>& type) {
        type.Base<UiDataStorageNode>().Field("screenPosition", &UiDataStorageNodeScreenPosition::screenPosition);
    }
    Vector3Value screenPosition;
};

// Also usable wherever a `UiDataStorageNodeScreenPosition` is expected.
class UiDataStorageNodeScreenRectangle final : public UiDataStorageNodeScreenPosition {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeScreenRectangle>& type) {
        // The position comes in through the base's description, so only the added rectangle is
        // listed here.
        type.Base<UiDataStorageNodeScreenPosition>().Field("screenRectangle",
                                                           &UiDataStorageNodeScreenRectangle::screenRectangle);
    }
    RectangleValue screenRectangle;
};

// Repeats the position field instead of deriving from `UiDataStorageNodeScreenPosition`, so a cast
// or reference to that type does not accept this node.
class UiDataStorageNodeScreenPositionAndRotation final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeScreenPositionAndRotation>& type) {
        type.Base<UiDataStorageNode>()
            .Field("screenPosition", &UiDataStorageNodeScreenPositionAndRotation::screenPosition)
            .Field("rotation", &UiDataStorageNodeScreenPositionAndRotation::rotation);
    }
    Vector3Value screenPosition;
    FloatValue rotation;
};

class UiDataStorageNodeAspectRatioFitter final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeAspectRatioFitter>& type) {
        type.Base<UiDataStorageNode>()
            .Field("aspectMode", &UiDataStorageNodeAspectRatioFitter::aspectMode)
            .Field("aspectRatio", &UiDataStorageNodeAspectRatioFitter::aspectRatio);
    }
    AspectModeValue aspectMode;
    FloatValue aspectRatio;
};

/// A group of tick boxes, and whether all of them may be off.
class UiDataStorageNodeToggleGroup final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeToggleGroup>& type) {
        type.Base<UiDataStorageNode>().Field("allowSwitchOff", &UiDataStorageNodeToggleGroup::allowSwitchOff);
    }
    BooleanValue allowSwitchOff;
};

/// Values written to material properties by name.
class UiDataStorageNodeMaterial final : public UiDataStorageNode {
public:
    static void Describe(TypeBuilder<UiDataStorageNodeMaterial>& type) {
        type.Base<UiDataStorageNode>()
            .Field("colourShaderValue", &UiDataStorageNodeMaterial::colourShaderValue)
            .Field("floatShaderValue", &UiDataStorageNodeMaterial::floatShaderValue);
    }

    /// The first holder for that property, or null.
    template <class Holder>
    static Holder* FindShader(std::vector<Holder>& holders, std::string_view shaderName) {
        // Iterates by reference because the address of the vector's own element is returned. The
        // caller may change the holder through it, but must not keep it across an insertion or
        // removal. Names must match exactly; with holders "a", "b", "b", a search for "b" gives
        // the second one, and the third is never reached.
        for (Holder& holder : holders) {
            if (holder.ShaderName() == shaderName) return &holder;
        }
        return nullptr;
    }

    // Each holder carries its own property name, so one `FindShader` template serves both this
    // list and the float list.
    std::vector<ColourShaderValue> colourShaderValue;
    std::vector<FloatShaderValue> floatShaderValue;
};

/// Mesh colours by shader property.
class UiDataStorageNodeMesh final : public UiDataStorageNode {
public:
    // An element of the list and not a node in its own right, hence `Nested()` in place of a base.
    struct ShaderColour {
        static void Describe(TypeBuilder<ShaderColour>& type) {
            type.Nested().Field("id", &ShaderColour::id).Field("colour", &ShaderColour::colour);
        }
        // Must differ from every other id in the list, since it becomes the map's key.
        std::string id;
        ColourValue colour;
    };

    static void Describe(TypeBuilder<UiDataStorageNodeMesh>& type) {
        type.Base<UiDataStorageNode>().Field("shaderColourList", &UiDataStorageNodeMesh::shaderColourList);
    }

    /// Built from `shaderColourList` on first use and kept. Throws `DuplicateKeyError` for an id written twice.
    const OrderedMap<std::string, ColourValue*>& ShaderColourMap();

    // Fill this before the first call of `ShaderColourMap()`. The map is kept from then on and
    // does not pick up later entries, and a vector that grows may move its elements, which breaks
    // pointers into them.
    std::vector<ShaderColour> shaderColourList;

private:
    // Null until the map is built, which tells "not built yet" from "built from an empty list". It
    // owns the map, but not the holders that the map's raw pointers lead to.
    std::unique_ptr<OrderedMap<std::string, ColourValue*>> cachedShaderColourMap;
};

/// A shared colour chosen by the player's language: an entry of that language when it provides one, else the
/// reference, else its own value.
class UiDataStorageNodeLocalisedColourValue final : public UiDataStorageNodeColourValue {
public:
    struct Entry {
        static void Describe(TypeBuilder<Entry>& type) {
            type.Nested()
                .Field("language", &Entry::language)
                .Field("value", &Entry::value)
                .Field("used", &Entry::used)
                .Field("reference", &Entry::reference);
        }
        /// An entry without a reference stands on its own value.
        bool Assigned() const { return (reference && reference->Assigned()) || used; }
        // Call only when `Assigned()` is true, because the last branch returns `value` even if
        // `used` is false. An assigned reference wins over the entry's own colour: with `used`
        // true, a red `value` and a reference assigned blue, the result is blue; while that
        // reference is unassigned, it is red.
        Colour AssignedColour() const {
            return reference && reference->Assigned() ? reference->AssignedValue() : value;
        }

        std::string language;
        Colour value;
        // A plain `Colour` cannot say whether it was set, so this flag does. It does not switch
        // off an assigned reference.
        bool used = false;
        Ref<UiDataStorageNodeColourValue> reference;
    };

    static void Describe(TypeBuilder<UiDataStorageNodeLocalisedColourValue>& type) {
        type.Base<UiDataStorageNodeColourValue>()
            .Field("reference", &UiDataStorageNodeLocalisedColourValue::reference)
            .Field("entryList", &UiDataStorageNodeLocalisedColourValue::entryList);
    }

    void OnAfterRestoring() override;
    /// The player's language, as the map's keys are written.
    std::string Language() const;
    // Overrides the shared colour node, so code that holds only a `UiDataStorageNodeColourValue`
    // gets the localised answer. An entry's reference may itself be such a node.
    bool Assigned() const override;
    Colour Value() const override;

    // Serves the node as a whole, whereas `Entry::reference` counts only for its own language.
    Ref<UiDataStorageNodeColourValue> reference;
    std::vector<Entry> entryList;

private:
    const Entry* Find() const;

    // Not part of the description, unlike `entryList`, so restoring does not fill it directly. It
    // stores entries by value: a later change to an element of `entryList` does not reach the
    // entry held here.
    OrderedMap<std::string, Entry> map;
};

void RegisterPlainNodes();

}  // namespace Kelvane::Ui
