/*
 * Checks how images take their look from a node: a plain image, a sequence run by time, a sequence
 * run by an index, and a raw image. A populator first remembers what its image shows, then writes
 * the values that the node has been given, and returns to the remembered look when a value is
 * unset or the frames run out. The tests compare sprites, textures and materials by address, so
 * empty assets are enough.
 */
#include "ui/widgets/images/image_populators.h"

#include <memory>
#include <utility>
#include <vector>

#include "support/engine_test.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/widgets/register_types.h"

namespace Kelvane::Ui::Testing {
namespace {

class ImagePopulatorTest : public ::Testing::EngineTest {
protected:
    ImagePopulatorTest() { RegisterUiWidgetTypes(); }

    template <class T>
    T& Add(SceneObject& object) {
        return object.AddComponent<T>();
    }
};

TEST_F(ImagePopulatorTest, AnImageFollowsItsNodeAndPutsBackItsOwnLookOnUnset) {
    SceneObject& object = Build("name: Icon");
    auto& image = Add<Image>(object);
    auto own = MakeAsset<Sprite>();
    auto coin = MakeAsset<Sprite>();
    image.SetSprite(own);
    image.SetFillAmount(0.5f);
    auto icon = MakeAsset<UiDataStorageNodeImage>();
    auto& populator = Add<UiImagePopulator>(object);
    populator.node = icon.get();
    populator.image = &image;
    // Nothing has been set on the node yet, so setting up must leave the image's own sprite and
    // fill alone.
    Step();
    EXPECT_EQ(image.GetSprite(), own);
    EXPECT_EQ(image.FillAmount(), 0.5f);

    icon->sprite.SetValue(coin);
    // Zero equals the default of the value's type. A first write must still reach the image, or
    // its fill would stay at 0.5.
    icon->fillAmount.SetValue(0);
    icon->disabled.SetValue(true);
    // Read without a step in between: the values reach the image as they are set.
    EXPECT_EQ(image.GetSprite(), coin);
    EXPECT_EQ(image.FillAmount(), 0) << "the type's default, written first";
    EXPECT_FALSE(image.Enabled());
    EXPECT_TRUE(object.ActiveSelf()) << "only the image is switched off";

    icon->sprite.Unset();
    EXPECT_EQ(image.GetSprite(), own) << "the authored sprite, once the unset is done";

    icon->sprite.SetValue(coin);
    auto& ours = Add<KelvaneImage>(Build("name: Ours"));
    auto& drawn = Add<UiImagePopulator>(ours.GetObject());
    drawn.node = icon.get();
    // Both images are given here to show which one wins; with only one set, the test could not
    // tell.
    drawn.image = &image;
    drawn.kelvaneImage = &ours;
    Step();
    EXPECT_EQ(ours.GetSprite(), coin) << "our image, when given, in place of the engine's";
    icon->sprite.Unset();

    auto grey = MakeAsset<UiMaterial>();
    icon->material.SetValue(grey);
    EXPECT_EQ(image.GetMaterial(), grey.get());
    icon->material.Unset();
    EXPECT_EQ(image.GetMaterial(), nullptr) << "the image's own default material";
}

TEST_F(ImagePopulatorTest, ASequenceFrameFollowsRealTimeAndStaysInTheArray) {
    struct Case {
        double seconds, speed;
        std::size_t count, frame;
    };
    // The frame is seconds times speed, cut towards zero and wrapped by the count. 1.1 * 24 = 26.4
    // gives 26, and 26 mod 8 is 2; backwards, -26 wraps to 6. An empty array gives 0 instead of a
    // division by zero, and a speed of 0 stays on the first frame.
    const Case cases[] = {{1.0, 24, 8, 0}, {1.1, 24, 8, 2}, {1.1, -24, 8, 6}, {1.0, 24, 0, 0}, {0.5, 0, 3, 0}};
    for (const Case& test : cases) {
        EXPECT_EQ(UiImageSequencePopulator::FrameAt(test.seconds, test.speed, test.count), test.frame)
            << test.seconds << " s at " << test.speed << " over " << test.count;
    }
}

TEST_F(ImagePopulatorTest, AManualSequenceClampsItsIndexAndShowsItsOwnSpriteWhenEmpty) {
    SceneObject& object = Build("name: Coin");
    auto& image = Add<Image>(object);
    auto own = MakeAsset<Sprite>();
    image.SetSprite(own);
    std::vector<std::shared_ptr<Sprite>> frames = {MakeAsset<Sprite>(), MakeAsset<Sprite>(), MakeAsset<Sprite>()};
    auto sequence = MakeAsset<UiDataStorageNodeImageSequence>();
    auto& populator = Add<UiManualImageSequencePopulator>(object);
    populator.node = sequence.get();
    populator.image = &image;
    Step();
    EXPECT_EQ(image.GetSprite(), own);

    sequence->spriteArray.SetValue(frames);
    // Naming std::pair in the first element fixes the type of the list, and the other braces
    // convert to it. With three frames, -3 is held at 0 and 7 at 2.
    for (auto [index, shown] : {std::pair{-3, 0}, {1, 1}, {7, 2}}) {
        sequence->index.SetValue(index);
        Step();
        EXPECT_EQ(image.GetSprite(), frames[static_cast<std::size_t>(shown)]) << index;
    }
    // The index is still 7 from the last round, but an empty array has no frame to clamp to, so
    // the image's own sprite returns.
    sequence->spriteArray.SetValue({});
    Step();
    EXPECT_EQ(image.GetSprite(), own);
}

TEST_F(ImagePopulatorTest, ARawImageShowsItsNodesTextureAndItsOwnOnUnset) {
    SceneObject& picture = Build("name: Picture");
    auto& raw = Add<RawImage>(picture);
    // Two separate textures, so the checks can tell by address which one is shown.
    const auto authored = std::make_shared<Texture>(2, 2), downloaded = std::make_shared<Texture>(4, 4);
    raw.SetTexture(authored);
    auto rawNode = MakeAsset<UiDataStorageNodeRawImage>();
    auto& rawPopulator = Add<UiRawImagePopulator>(picture);
    rawPopulator.node = rawNode.get();
    rawPopulator.rawImage = &raw;
    Step();
    EXPECT_EQ(raw.GetTexture(), authored);
    rawNode->texture.SetValue(downloaded);
    Step();
    EXPECT_EQ(raw.GetTexture(), downloaded);
    rawNode->texture.Unset();
    Step();
    EXPECT_EQ(raw.GetTexture(), authored);
}

}  // namespace
}  // namespace Kelvane::Ui::Testing
