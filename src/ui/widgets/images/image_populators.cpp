/*
 * Copies values from image nodes onto canvas images: sprites, colours, visibility, materials, fill
 * and textures. Each Setup binds the node's elements and passes the image's authored values along
 * as defaults, and each Refresh reads the bound values and writes them to the image. Setup has to
 * succeed first, because it also records the sprite that the sequences fall back on. The two
 * sequence populators differ in how they choose a frame, one from the clock and one from an index
 * in the node, and share the helpers that skip unchanged writes.
 */
#include "ui/widgets/images/image_populators.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/application.h"

namespace Kelvane::Ui {

namespace {

/// Colour and visibility, shared by the sequences; writes nothing that is already so.
void ShowLook(Image& image, const Colour& colour, bool disabled) {
    if (image.GetColour() != colour) image.SetColour(colour);
    // The two flags are opposites, so being equal means the image is out of step: an enabled image
    // with disabled true matches here and is switched off.
    if (image.Enabled() == disabled) image.SetEnabled(!disabled);
}

void ShowSprite(Image& image, const std::shared_ptr<Sprite>& sprite) {
    if (image.GetSprite() != sprite) image.SetSprite(sprite);
}

}  // namespace

void UiImagePopulator::Describe(TypeBuilder<UiImagePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeImage>>()
        .Field("imageData", &UiImagePopulator::node)
        .Field("image", &UiImagePopulator::image)
        .Field("kelvaneImage", &UiImagePopulator::kelvaneImage);
}

bool UiImagePopulator::Setup() {
    UiDataStorageNodeImage* data = node.Get();
    Image* target = Target();
    if (!data || !target) return false;
    // What the image shows at this moment is handed over with each element, so this must run
    // before the first Refresh writes to it.
    sprite = {*data, data->sprite, target->GetSprite()};
    colour = {*data, data->colour, target->GetColour()};
    // The node stores the inverse of the image's flag, hence the negation; an image that is
    // authored enabled starts with disabled false.
    disabled = {*data, data->disabled, !target->Enabled()};
    material = {*data, data->material, target->GetMaterialAsset()};
    fillAmount = {*data, data->fillAmount, target->FillAmount()};
    return true;
}

// The same five values appear in Setup, here, in UnregisterObservers and in Refresh. A value added
// to only some of them would not be followed, or would stay registered after the others are gone.
void UiImagePopulator::RegisterObservers() {
    RegisterForObservation(sprite);
    RegisterForObservation(colour);
    RegisterForObservation(disabled);
    RegisterForObservation(material);
    RegisterForObservation(fillAmount);
}

void UiImagePopulator::UnregisterObservers() {
    UnregisterForObservation(&sprite);
    UnregisterForObservation(&colour);
    UnregisterForObservation(&disabled);
    UnregisterForObservation(&material);
    UnregisterForObservation(&fillAmount);
}

void UiImagePopulator::Refresh() {
    Image* target = Target();
    if (!target) return;
    ShowSprite(*target, sprite.Peek());
    ShowLook(*target, colour.Value(), disabled.Value());
    // Material and fill are written without a comparison; as this populator observes its node,
    // that does not happen every frame.
    target->SetMaterial(material.Peek());
    target->SetFillAmount(fillAmount.Value());
}

void UiImageSequencePopulator::Describe(TypeBuilder<UiImageSequencePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeImageSequence>>()
        .Field("imageSequenceData", &UiImageSequencePopulator::node)
        .Field("image", &UiImageSequencePopulator::image)
        .Field("kelvaneImage", &UiImageSequencePopulator::kelvaneImage);
}

bool UiImageSequencePopulator::Setup() {
    UiDataStorageNodeImageSequence* data = node.Get();
    Image* target = Target();
    if (!data || !target) return false;
    // Kept apart from the array's default below, because the node may supply an array that is
    // empty, and Refresh then needs a sprite to show.
    ownSprite = target->GetSprite();
    spriteArray = {*data, data->spriteArray, {ownSprite}};
    colour = {*data, data->colour, target->GetColour()};
    disabled = {*data, data->disabled, !target->Enabled()};
    // 24 frames a second is the default handed over for the speed.
    speed = {*data, data->speed, 24};
    return true;
}

std::size_t UiImageSequencePopulator::FrameAt(double seconds, double speed, std::size_t count) {
    // Truncated while still a double, so a long running time cannot overflow an integer before it
    // is wrapped.
    const double frame = std::trunc(seconds * speed);
    // An empty array would make the divisor below zero, and an infinite or NaN product has no
    // frame; both give 0.
    if (count == 0 || !std::isfinite(frame)) return 0;
    const double wrapped = std::fmod(frame, static_cast<double>(count));
    // fmod keeps the sign of its first operand, so a negative speed needs the count added. With 10
    // frames at 2 seconds, speed 24 gives 48 and frame 8, while speed -24 gives -48, then -8, then
    // frame 2.
    return static_cast<std::size_t>(wrapped < 0 ? wrapped + static_cast<double>(count) : wrapped);
}

void UiImageSequencePopulator::Refresh() {
    Image* target = Target();
    if (!target) return;
    const auto& sprites = spriteArray.Peek();
    ShowSprite(*target,
               sprites.empty() ? ownSprite : sprites[FrameAt(Time().RealTime(), speed.Value(), sprites.size())]);
    ShowLook(*target, colour.Value(), disabled.Value());
}

void UiManualImageSequencePopulator::Describe(TypeBuilder<UiManualImageSequencePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeImageSequence>>()
        .Field("imageSequenceData", &UiManualImageSequencePopulator::node)
        .Field("image", &UiManualImageSequencePopulator::image);
}

bool UiManualImageSequencePopulator::Setup() {
    UiDataStorageNodeImageSequence* data = node.Get();
    Image* target = image.Get();
    if (!data || !target) return false;
    ownSprite = target->GetSprite();
    spriteArray = {*data, data->spriteArray, {ownSprite}};
    colour = {*data, data->colour, target->GetColour()};
    disabled = {*data, data->disabled, !target->Enabled()};
    index = {*data, data->index, 0};
    return true;
}

void UiManualImageSequencePopulator::Refresh() {
    Image* target = image.Get();
    if (!target) return;
    const auto& sprites = spriteArray.Peek();
    // Handled apart because the last index would be -1, which gives std::clamp reversed bounds and
    // leaves no element to pick.
    if (sprites.empty()) {
        ShowSprite(*target, ownSprite);
    } else {
        const int last = static_cast<int>(sprites.size()) - 1;
        // With five sprites an index of -3 shows the first and 7 shows the last; unlike the timed
        // sequence, nothing wraps.
        ShowSprite(*target, sprites[static_cast<std::size_t>(std::clamp(index.Value(), 0, last))]);
    }
    ShowLook(*target, colour.Value(), disabled.Value());
}

void UiRawImagePopulator::Describe(TypeBuilder<UiRawImagePopulator>& type) {
    type.Base<UiPopulatorOf<UiDataStorageNodeRawImage>>()
        .Field("imageData", &UiRawImagePopulator::node)
        .Field("rawImage", &UiRawImagePopulator::rawImage);
}

bool UiRawImagePopulator::Setup() {
    UiDataStorageNodeRawImage* data = node.Get();
    RawImage* target = rawImage.Get();
    if (!data || !target) return false;
    texture = {*data, data->texture, target->GetTexture()};
    return true;
}

void UiRawImagePopulator::Refresh() {
    RawImage* target = rawImage.Get();
    if (!target) return;
    // The comparison is between the texture objects, not their contents, so new pixels in the same
    // texture cause no write here.
    if (const auto& shown = texture.Peek(); target->GetTexture() != shown) target->SetTexture(shown);
}

void RegisterImagePopulators() {
    Register<UiImagePopulator, UiImageSequencePopulator, UiManualImageSequencePopulator, UiRawImagePopulator>();
}

}  // namespace Kelvane::Ui
