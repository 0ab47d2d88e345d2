#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/routine.h"
#include "template/store/template_store_manager.h"
#include "template/ui/bounce.h"
#include "ui/model/nodes/animate_node.h"
#include "ui/model/nodes/container_nodes.h"
#include "ui/model/nodes/group_nodes.h"
#include "ui/model/nodes/interactive_nodes.h"
#include "ui/model/nodes/number_nodes.h"
#include "ui/model/nodes/plain_nodes.h"
#include "ui/model/nodes/prefab_nodes.h"
#include "ui/model/nodes/selector_nodes.h"
#include "ui/model/nodes/text_nodes.h"
#include "ui/model/nodes/transform_nodes.h"
#include "ui/model/ui_manager.h"

namespace Template {

/// What a product's cell shows.
enum class StoreProductState : std::int32_t { Unpurchased, Highlighted, Purchased, Selected };
BOOST_DESCRIBE_ENUM(StoreProductState, Unpurchased, Highlighted, Purchased, Selected)

class UiDataStorageNodeSelectorStoreProductState final
    : public Kelvane::Ui::UiDataStorageNodeSelectorEnumeration<StoreProductState> {};

/// The store "uiscene_store": pages of product cells by class, a buy button, an advert button for coins, the balance
/// and an overlay that presents a new product. Every node but the page lists, the cell and the page snap may be left
/// out.
class UiDataPanelStore final : public Kelvane::Ui::UiDataStorageNodePanel {
public:
    static void Describe(TypeBuilder<UiDataPanelStore>& type);

    using Button = Kelvane::Ui::UiDataStorageNodeButton;
    using Toggle = Kelvane::Ui::UiDataStorageNodeSelectorToggle;
    using Text = Kelvane::Ui::UiDataStorageNodeText;
    using Number = Kelvane::Ui::UiDataStorageNodeNumberText;

    Ref<Button> backButton, productButton, purchaseButton, rewardButton, purchaseEffectButton;
    Ref<Kelvane::Ui::UiDataStorageNodeAnimate> rootAnimate, purchaseEffectAnimation;
    Ref<Kelvane::Ui::UiDataStorageNodeTransform> gamesSectionTransform, productTransform, purchaseEffectTransform;
    Ref<Kelvane::Ui::UiDataStorageNodeAspectRatioFitter> aspectRatioFitter;
    Ref<Text> pageTitle, pageSubtitle, productFooter, productHeader, purchaseText, rewardText, puchaseEffectProductText,
        productSelectText;
    Ref<Kelvane::Ui::UiDataStorageNodeList> pageListX9, pageListX4, gridList;
    Ref<Kelvane::Ui::UiDataStorageNodeCell> productCell;
    Ref<Kelvane::Ui::UiDataStorageNodeScrollViewPageSnap> productsPageSnap;
    Kelvane::Ui::MaterialValue unpurchasedProductMaterial;
    Ref<Kelvane::Ui::UiDataStorageNodeImage> productIcon, purchaseEffectImage;
    Ref<Toggle> productHeaderSelector, costSelector, rewardAvailableSelector, purchaseEffectSelector,
        purchaseBadgeSelector, productSelectSelector;
    Ref<UiDataStorageNodeSelectorStoreProductState> productState;
    Ref<Number> cost, reward, purchaseBadgeText;
    Ref<Kelvane::Ui::UiDataStorageNodeNumberCountText> currency;
    Ref<UiDataStorageNodeBounce> purchaseBounce, purchaseEffectBounce;
    UiDataStorageNodeBounce::AnimationValue purchaseEffectBounceAnimation;
    Ref<Kelvane::Ui::UiDataStorageNodePrefab> purchaseEffectPrefab;
};

/// The store screen that both game modes show: the pages, the cells, the buy button with its random pick, the
/// advert reward, the balance and the purchase overlay. Its panel owns it through a `shared_ptr`; every callback that
/// may come late holds it weakly, and every input block is a token it holds.
class StoreScreen : public std::enable_shared_from_this<StoreScreen> {
public:
    using Product = TemplateStoreManager::Product;
    using ProductClass = TemplateStoreManager::ProductClass;
    using ProductMap = OrderedMap<ProductClass, std::vector<Product*>>;

    struct Hooks {
        /// Closes the store; the screen calls it once per opening.
        std::function<void()> backOut;
        /// Shows a rewarded advert with the two outcomes.
        std::function<void(std::function<void()> watched, std::function<void()> failed)> showRewardedAdvert;
        std::function<bool()> rewardAvailable;
    };

    /// Whether a product of an individually priced class is bought by picking it first; otherwise such a class buys
    /// at random among what the balance covers, as the others do.
    StoreScreen(Kelvane::Ui::UiManager& ui, Kelvane::Ui::UiManager::Panel& panel, UiDataPanelStore& nodes,
                bool pickIndividualProducts);

    /// Builds the pages on the first opening and turns to the class's first page with something to buy on every
    /// opening; then plays the opening with input blocked. Throws `NotImplementedError` for an unknown page mode.
    void Open(bool recycled, TemplateStoreManager& store, const ProductMap& productMap, ProductClass initialClass,
              Hooks hooks);
    /// Plays the closing with input blocked, then calls `completion`.
    void Close(std::function<void()> completion);

    bool Changed() const { return modified; }
    int CurrentPage() const;
    ProductClass CurrentProductClass() const;
    int ProductClassPage(ProductClass productClass) const;
    int PageCount() const { return static_cast<int>(gridList.size()); }
    const std::vector<Product*>& PageProducts(int page) const;
    StoreProductState CellState(const Product& product) const;
    /// The unbought products of the current page, as the last refresh saw them.
    const std::vector<Product*>& PurchaseProducts() const { return purchaseProductList; }
    bool PurchaseEnabled() const;
    bool Choosing() const { return purchaseBlock.has_value(); }
    /// A cell's picture: the preview while the product is unbought and has one, else its own icon.
    static const std::shared_ptr<Sprite>& GetProductIcon(const Product& product);

    /// What the buy button and the cells do.
    void Purchase();
    void TapProduct(Product& product);
    void Reward();
    void BackOut();

private:
    struct ProductCell {
        UiDataStorageNodeSelectorStoreProductState* StateSelector = nullptr;
        Kelvane::Ui::UiDataStorageNodeTransform* Transform = nullptr;
        Kelvane::Ui::UiDataStorageNodeImage* Image = nullptr;
    };

    void BuildPages(const ProductMap& productMap);
    Kelvane::Ui::UiDataStorageNodeList& AddGrid(TemplateStoreManager::PageMode mode, ProductClass productClass);
    void AddProduct(int page, Product& product);
    void Wire();
    bool IndividuallyPriced(ProductClass productClass) const;
    bool IsPurchaseAvailable() const;
    void EnablePurchaseButton(bool enable, bool individual);
    void RefreshPage();
    void PageChanged();
    void OnPageChanged();
    void RefreshCell(Product& product);
    void RefreshProductState(ProductClass productClass);
    StoreProductState GetProductState(const Product& product) const;
    void CompletePurchase(Product& product);
    void ShowPurchaseEffect(Product& product);
    void CountCurrencyTo(std::int32_t balance);
    static Routine ChooseProduct(std::weak_ptr<StoreScreen> screen, std::vector<Product*> candidates);

    Kelvane::Ui::UiManager& ui;
    Kelvane::Ui::UiManager::Panel& panel;
    UiDataPanelStore& nodes;
    bool pickIndividualProducts;
    TemplateStoreManager* store = nullptr;
    Hooks hooks;

    std::vector<Kelvane::Ui::UiDataStorageNodeList*> gridList;
    std::map<const Product*, ProductCell> productCellMap;
    std::map<int, ProductClass> pageClassMap;
    std::map<int, std::vector<Product*>> pageProductMap;
    std::vector<Product*> purchaseProductList;
    Product* purchaseProduct = nullptr;
    int previousPage = 0;
    bool built = false, modified = false, backingOut = false;

    std::optional<Kelvane::Ui::UiManager::InputBlocker> animationBlock, purchaseBlock;
    Connections wiring;
    Connection animationEnd, effectEnd, effectDismiss, effectClosed;
    RoutineHandle choosing;
};

}  // namespace Template
