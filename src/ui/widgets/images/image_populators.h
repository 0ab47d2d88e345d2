#pragma once

#include "engine/canvas/image.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/base/populator.h"
#include "ui/widgets/images/kelvane_image.h"

namespace Kelvane::Ui {

/// A sprite with its colour, visibility, material and fill. It observes, so it writes its image only when the node
/// changes.
///
///     UiImagePopulator: { imageData: panel/icon, image: . }
class UiImagePopulator final : public UiPopulatorOf<UiDataStorageNodeImage> {
public:
    static void Describe(TypeBuilder<UiImagePopulator>& type);

    bool UseObservers() const override { return true; }
    void Refresh() override;
    /// `kelvaneImage` when it is set, else `image`.
    Image* Target() const { return kelvaneImage ? kelvaneImage.Get() : image.Get(); }

    Ref<Image> image;
    Ref<KelvaneImage> kelvaneImage;

protected:
    bool Setup() override;
    void RegisterObservers() override;
    void UnregisterObservers() override;

private:
    ElementValue<SpriteValue> sprite;
    ElementValue<ColourValue> colour;
    ElementValue<BooleanValue> disabled;
    ElementValue<MaterialValue> material;
    ElementValue<FloatValue> fillAmount;
};

/// A flip-book on the shared real-time clock at `speed` frames a second, so that equal sequences keep in step and the
/// game's time scale does not touch it. An empty array shows the image's own sprite.
class UiImageSequencePopulator final : public UiPopulatorOf<UiDataStorageNodeImageSequence> {
public:
    static void Describe(TypeBuilder<UiImageSequencePopulator>& type);

    void Refresh() override;
    /// The frame of `count` shown `seconds` after start-up, wrapped into the array whatever the sign of the speed.
    static std::size_t FrameAt(double seconds, double speed, std::size_t count);
    /// `kelvaneImage` when it is set, else `image`.
    Image* Target() const { return kelvaneImage ? kelvaneImage.Get() : image.Get(); }

    Ref<Image> image;
    Ref<KelvaneImage> kelvaneImage;

protected:
    bool Setup() override;

private:
    std::shared_ptr<Sprite> ownSprite;
    ElementValue<SpriteArrayValue> spriteArray;
    ElementValue<ColourValue> colour;
    ElementValue<BooleanValue> disabled;
    ElementValue<FloatValue> speed;
};

/// A flip-book whose frame game code picks, clamped into the array.
class UiManualImageSequencePopulator final : public UiPopulatorOf<UiDataStorageNodeImageSequence> {
public:
    static void Describe(TypeBuilder<UiManualImageSequencePopulator>& type);

    void Refresh() override;

    Ref<Image> image;

protected:
    bool Setup() override;

private:
    std::shared_ptr<Sprite> ownSprite;
    ElementValue<SpriteArrayValue> spriteArray;
    ElementValue<ColourValue> colour;
    ElementValue<BooleanValue> disabled;
    ElementValue<IntegerValue> index;
};

/// A texture on a raw image: downloaded pictures, render targets.
class UiRawImagePopulator final : public UiPopulatorOf<UiDataStorageNodeRawImage> {
public:
    static void Describe(TypeBuilder<UiRawImagePopulator>& type);

    void Refresh() override;

    Ref<RawImage> rawImage;

protected:
    bool Setup() override;

private:
    ElementValue<TextureValue> texture;
};

void RegisterImagePopulators();

}  // namespace Kelvane::Ui
