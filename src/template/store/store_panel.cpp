/*
 * Runs the store screen: it clones pages and product cells from template nodes, keeps them in step
 * with the store, and carries out purchases. `Open` builds and wires the panel once, and later
 * opens reuse it. Taps, page turns and rewards change the store or the picked product first and
 * then refresh the nodes from it. `purchaseProductList` holds the current page's unbought products
 * and is rebuilt by `RefreshPage`, while `purchaseBlock` is held from the press of the purchase
 * button until `CompletePurchase`. Callbacks hold the screen weakly, so one that fires after it is
 * gone does nothing.
 */
#include "template/store/store_panel.h"

#include "engine/scene/application.h"
#include "template/store/store_roulette.h"
#include "ui/model/input/haptic_feedback.h"

namespace Template {

using Kelvane::HapticFeedback;
using Kelvane::Localisation::LocalisationString;
using Kelvane::Ui::ToggleState;
using Kelvane::Ui::UiDataStorageNodeAnimate;
using Kelvane::Ui::UiDataStorageNodeCell;
using Kelvane::Ui::UiDataStorageNodeList;

namespace {

// Accepts null, like the other helpers here, so a panel may leave out optional nodes.
void SetToggle(Kelvane::Ui::UiDataStorageNodeSelectorToggle* selector, bool on) {
    if (selector) selector->SetCurrentState(on ? ToggleState::On : ToggleState::Off);
}

void SetText(Kelvane::Ui::UiDataStorageNodeText* text, LocalisationString value) {
    if (text) text->text.SetValue(std::move(value));
}

/// The clone of a template node in the cell; none when the panel has no such node.
template <class T, class Node>
T* FindInCell(const UiDataStorageNodeCell& cell, const Ref<Node>& matching) {
    // The template node serves as the key: the cell is asked for its own counterpart of
    // `matching`, so the result belongs to this cell and not to the template.
    return matching ? cell.FindNode<T>(matching.Get()) : nullptr;
}

void SetBounce(UiDataStorageNodeBounce* bounce, BounceAnimation animation) {
    if (bounce) bounce->animation.SetValue(animation);
}

}  // namespace

void UiDataPanelStore::Describe(TypeBuilder<UiDataPanelStore>& type) {
    using P = UiDataPanelStore;
    type.Base<Kelvane::Ui::UiDataStorageNodePanel>()
        .Field("backButton", &P::backButton)
        .Field("rootAnimate", &P::rootAnimate)
        .Field("gamesSectionTransform", &P::gamesSectionTransform)
        .Field("aspectRatioFitter", &P::aspectRatioFitter)
        .Field("pageTitle", &P::pageTitle)
        .Field("pageSubtitle", &P::pageSubtitle)
        .Field("pageListX9", &P::pageListX9)
        .Field("pageListX4", &P::pageListX4)
        .Field("gridList", &P::gridList)
        .Field("productCell", &P::productCell)
        .Field("productsPageSnap", &P::productsPageSnap)
        .Field("unpurchasedProductMaterial", &P::unpurchasedProductMaterial)
        .Field("productIcon", &P::productIcon)
        .Field("productButton", &P::productButton)
        .Field("productFooter", &P::productFooter)
        .Field("productHeader", &P::productHeader)
        .Field("productHeaderSelector", &P::productHeaderSelector)
        .Field("productState", &P::productState)
        .Field("productTransform", &P::productTransform)
        .Field("costSelector", &P::costSelector)
        .Field("cost", &P::cost)
        .Field("currency", &P::currency)
        .Field("reward", &P::reward)
        .Field("purchaseButton", &P::purchaseButton)
        .Field("purchaseText", &P::purchaseText)
        .Field("rewardButton", &P::rewardButton)
        .Field("rewardText", &P::rewardText)
        .Field("rewardAvailableSelector", &P::rewardAvailableSelector)
        .Field("purchaseBounce", &P::purchaseBounce)
        .Field("purchaseEffectTransform", &P::purchaseEffectTransform)
        .Field("purchaseEffectBounce", &P::purchaseEffectBounce)
        .Field("purchaseEffectBounceAnimation", &P::purchaseEffectBounceAnimation)
        .Field("purchaseEffectSelector", &P::purchaseEffectSelector)
        .Field("purchaseEffectAnimation", &P::purchaseEffectAnimation)
        .Field("purchaseEffectImage", &P::purchaseEffectImage)
        .Field("purchaseEffectButton", &P::purchaseEffectButton)
        .Field("puchaseEffectProductText", &P::puchaseEffectProductText)
        .Field("purchaseEffectPrefab", &P::purchaseEffectPrefab)
        .Field("purchaseBadgeSelector", &P::purchaseBadgeSelector)
        .Field("purchaseBadgeText", &P::purchaseBadgeText)
        .Field("productSelectSelector", &P::productSelectSelector)
        .Field("productSelectText", &P::productSelectText);
}

// Keeps references to the manager, the panel and its nodes, so all three must outlive the screen.
StoreScreen::StoreScreen(Kelvane::Ui::UiManager& ui, Kelvane::Ui::UiManager::Panel& panel, UiDataPanelStore& nodes,
                         bool pickIndividualProducts)
    : ui(ui), panel(panel), nodes(nodes), pickIndividualProducts(pickIndividualProducts) {}

// The first open builds the pages and wires the nodes; a later one only moves to the wanted page.
// Both then refresh the reward, currency and effect nodes and play the opening animation.
void StoreScreen::Open(bool recycled, TemplateStoreManager& storeManager, const ProductMap& productMap,
                       ProductClass initialClass, Hooks openHooks) {
    // The store must be set before anything below, since building pages and refreshing cells both
    // read it.
    store = &storeManager;
    hooks = std::move(openHooks);
    modified = false;
    backingOut = false;
    if (!recycled && !built) {
        // Pages come first: `ProductClassPage` searches the map that this fills, and would give
        // page 0 for any class while it is empty.
        BuildPages(productMap);
        built = true;
        Wire();
        EnablePurchaseButton(false, false);
        if (nodes.reward) nodes.reward->SetNumber(store->RewardCurrency());
        if (nodes.productsPageSnap) nodes.productsPageSnap->targetPage.SetValue(ProductClassPage(initialClass));
    } else if (nodes.productsPageSnap) {
        const int page = ProductClassPage(initialClass);
        // When the wanted page is already in front, the refresh is done directly, because no page
        // turn is needed that would bring it about. Otherwise the snap is given a new target, and
        // its page change event leads to `OnPageChanged`.
        if (nodes.productsPageSnap->InstanceCount() > 0 && page == CurrentPage()) {
            PageChanged();
        } else {
            nodes.productsPageSnap->targetPage.SetValue(page);
        }
    }
    // Without the hook the reward counts as unavailable.
    SetToggle(nodes.rewardAvailableSelector.Get(), hooks.rewardAvailable && hooks.rewardAvailable());
    // An earlier reward may have disabled the button, so each open enables it again.
    if (nodes.rewardButton) nodes.rewardButton->pressEnabled.SetValue(true);
    // Start and end are the same balance, so the number stands still until a purchase or reward
    // counts it.
    if (nodes.currency) nodes.currency->SetCountValues(store->Currency(), store->Currency());
    SetToggle(nodes.purchaseEffectSelector.Get(), false);
    if (auto* animate = nodes.rootAnimate.Get()) {
        // Input stays blocked until the forward animation ends; the callback then releases the
        // block and disconnects itself.
        animationBlock = ui.BlockInput();
        std::weak_ptr<StoreScreen> weak = weak_from_this();
        animationEnd = animate->reachedEndOfPlaybackEvent.Add([weak] {
            if (auto self = weak.lock()) {
                self->animationBlock.reset();
                self->animationEnd.Disconnect();
            }
        });
        animate->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    }
}

// Plays the opening animation backwards and calls `completion` when it reaches the start. Without
// an animation node `completion` runs at once, before this returns; if the screen is destroyed
// during playback it is not called.
void StoreScreen::Close(std::function<void()> completion) {
    auto* animate = nodes.rootAnimate.Get();
    if (!animate) {
        if (completion) completion();
        return;
    }
    animationBlock = ui.BlockInput();
    std::weak_ptr<StoreScreen> weak = weak_from_this();
    animationEnd = animate->reachedStartOfPlaybackEvent.Add([weak, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) return;
        self->animationBlock.reset();
        self->animationEnd.Disconnect();
        if (completion) completion();
    });
    animate->SetAnimateState(UiDataStorageNodeAnimate::State::Backward);
}

// Lays out each class on pages of its own, in the order of `ProductClasses`; a class without
// products gets no page. Eleven products at nine to a page fill one page with nine and a second
// with two, and the next class starts on a third.
void StoreScreen::BuildPages(const ProductMap& productMap) {
    int page = 0;
    for (const ProductClass productClass : TemplateStoreManager::ProductClasses) {
        const std::vector<Product*>* products = productMap.Find(productClass);
        if (!products || products->empty()) continue;
        const TemplateStoreManager::PageMode mode = store->GetProductClassPageMode(productClass);
        int perPage = 0;
        switch (mode) {
            case TemplateStoreManager::PageMode::Nine: perPage = 9; break;
            case TemplateStoreManager::PageMode::Four: perPage = 4; break;
            // A mode without a known page size cannot be laid out, so it throws before a grid is
            // made for the class.
            default: throw NotImplementedError("Page mode: " + std::to_string(static_cast<int>(mode)));
        }
        AddGrid(mode, productClass);
        int onPage = 0;
        for (Product* product : *products) {
            // Tested before adding, not after, so that exactly nine products in `Nine` mode leave
            // no empty second page.
            if (onPage == perPage) {
                AddGrid(mode, productClass);
                ++page;
                onPage = 0;
            }
            AddProduct(page, *product);
            ++onPage;
        }
        // Steps past the class's last page. `page` must stay equal to the index that `AddGrid`
        // gives its next grid, since `AddProduct` uses it to find the grid.
        ++page;
    }
}

// Clones the page list for the mode and records which class the page shows. The page number is the
// count of grids before the new one is added, so the first grid is page 0.
UiDataStorageNodeList& StoreScreen::AddGrid(TemplateStoreManager::PageMode mode, ProductClass productClass) {
    UiDataStorageNodeList* list =
        (mode == TemplateStoreManager::PageMode::Nine ? nodes.pageListX9 : nodes.pageListX4).Get();
    if (!list) throw NullReferenceError("The store has no page list for its page mode");
    const int page = static_cast<int>(gridList.size());
    auto& grid = ui.CloneListElement<UiDataStorageNodeList>(panel, *list, "page" + std::to_string(page));
    gridList.push_back(&grid);
    pageClassMap[page] = productClass;
    return grid;
}

// Clones a cell named by the product's id and fills it. The nodes that change later are kept in
// `productCellMap`; the footer and header are written only here.
void StoreScreen::AddProduct(int page, Product& product) {
    auto& cell = ui.CloneListElement<UiDataStorageNodeCell>(panel, *gridList.at(page), product.Id());
    ProductCell found{FindInCell<UiDataStorageNodeSelectorStoreProductState>(cell, nodes.productState),
                      FindInCell<Kelvane::Ui::UiDataStorageNodeTransform>(cell, nodes.productTransform),
                      FindInCell<Kelvane::Ui::UiDataStorageNodeImage>(cell, nodes.productIcon)};
    auto* footer = FindInCell<Kelvane::Ui::UiDataStorageNodeText>(cell, nodes.productFooter);
    auto* header = FindInCell<Kelvane::Ui::UiDataStorageNodeText>(cell, nodes.productHeader);
    auto* headerSelector = FindInCell<Kelvane::Ui::UiDataStorageNodeSelectorToggle>(cell, nodes.productHeaderSelector);
    // A product with a price of its own shows the price in the footer and its name in the header.
    // Otherwise the name takes the footer and the header is switched off.
    if (pickIndividualProducts && IndividuallyPriced(product.Class())) {
        SetText(footer, LocalisationString("{currency_symbol}" + std::to_string(product.IndividualCost())));
        SetText(header, product.Name());
        SetToggle(headerSelector, true);
    } else {
        SetText(footer, product.Name());
        SetToggle(headerSelector, false);
    }
    {
        if (auto* button = FindInCell<Kelvane::Ui::UiDataStorageNodeButton>(cell, nodes.productButton)) {
            std::weak_ptr<StoreScreen> weak = weak_from_this();
            // The product is captured as a plain pointer, so it must live as long as this
            // connection, which `wiring` holds.
            Product* tapped = &product;
            wiring += button->pressedAction.Add([weak, tapped] {
                if (auto self = weak.lock()) self->TapProduct(*tapped);
            });
        }
    }
    // Must precede `RefreshCell`, which returns without drawing a product that has no entry in the
    // map.
    productCellMap[&product] = found;
    pageProductMap[page].push_back(&product);
    RefreshCell(product);
}

void StoreScreen::Wire() {
    std::weak_ptr<StoreScreen> weak = weak_from_this();
    // Wraps an action so that it runs only while the screen exists, and drops whatever arguments
    // the event passes.
    auto with = [weak](auto action) {
        return [weak, action](auto&&...) {
            if (auto self = weak.lock()) action(*self);
        };
    };
    if (nodes.backButton) wiring += nodes.backButton->pressedAction.Add(with([](StoreScreen& s) { s.BackOut(); }));
    if (auto* snap = nodes.productsPageSnap.Get()) {
        // A snap instance may register after `Open` has returned, so the page's texts and button
        // are refreshed once it is there.
        wiring += snap->instanceRegistered.Add(with([](StoreScreen& s) { s.PageChanged(); }));
        wiring += snap->instancePageChanged.Add(with([](StoreScreen& s) { s.OnPageChanged(); }));
        wiring += snap->instanceDraggedOverLimit.Add([weak](const std::string&, Vector2 over, bool held) {
            auto self = weak.lock();
            // Pulling past the negative horizontal limit closes the store, but only once the drag
            // is released; while `held` is true nothing happens.
            if (self && over.x < 0 && !held) self->BackOut();
        });
    }
    if (auto* bounce = nodes.purchaseEffectBounce.Get()) {
        // The effect follows a cell during the bounce. When it ends, the effect is released and
        // the animation unset, which undoes what `CompletePurchase` set up.
        wiring += bounce->finishedAction.Add(with([](StoreScreen& s) {
            if (auto* transform = s.nodes.purchaseEffectTransform.Get()) transform->UnfollowOtherElement();
            s.nodes.purchaseEffectBounce->animation.Unset();
        }));
    }
    if (nodes.purchaseButton) {
        wiring += nodes.purchaseButton->pressedAction.Add(with([](StoreScreen& s) { s.Purchase(); }));
    }
    if (nodes.rewardButton) wiring += nodes.rewardButton->pressedAction.Add(with([](StoreScreen& s) { s.Reward(); }));
}

// Gives page 0 while no snap instance exists, so callers can ask before the pages are on screen.
int StoreScreen::CurrentPage() const {
    return nodes.productsPageSnap && nodes.productsPageSnap->InstanceCount() > 0
               ? nodes.productsPageSnap->FirstInstancePage()
               : 0;
}

TemplateStoreManager::ProductClass StoreScreen::CurrentProductClass() const {
    const auto found = pageClassMap.find(CurrentPage());
    // `Basic` is only a fallback for an unknown page. `RefreshPage` and `PageChanged` return early
    // while there are no pages, so they don't act on it in an empty store.
    return found == pageClassMap.end() ? ProductClass::Basic : found->second;
}

// Picks the page to open for a class: one that still has something to buy, else the last of its
// pages visited. If pages 2 and 3 belong to the class and all of page 2 is bought, the result is
// 3, and it stays 3 once page 3 is bought too. A class without pages gives 0.
int StoreScreen::ProductClassPage(ProductClass productClass) const {
    std::optional<int> last;
    for (const auto& [page, pageClass] : pageClassMap) {
        if (pageClass != productClass) continue;
        last = page;
        for (const Product* product : PageProducts(page)) {
            if (!product->Purchased()) return page;
        }
    }
    return last.value_or(0);
}

const std::vector<TemplateStoreManager::Product*>& StoreScreen::PageProducts(int page) const {
    // Static, so that the reference returned for an unknown page stays valid after the call.
    static const std::vector<Product*> none;
    const auto found = pageProductMap.find(page);
    return found == pageProductMap.end() ? none : found->second;
}

// Reads the state the cell shows, which during a spin can be `Highlighted` although
// `GetProductState` would say otherwise. Without a cell or selector the computed state is
// returned.
StoreProductState StoreScreen::CellState(const Product& product) const {
    const auto found = productCellMap.find(&product);
    if (found == productCellMap.end() || !found->second.StateSelector) return GetProductState(product);
    return found->second.StateSelector->CurrentState();
}

bool StoreScreen::PurchaseEnabled() const {
    return nodes.purchaseButton && nodes.purchaseButton->pressEnabled.Value();
}

bool StoreScreen::IndividuallyPriced(ProductClass productClass) const {
    return store && store->ProductClassHasIndividualCost(productClass);
}

// Two ways to buy are told apart here. With individual prices the picked product must exist and be
// affordable; otherwise the page needs at least one unbought product within the balance. The
// second case relies on `purchaseProductList` being current.
bool StoreScreen::IsPurchaseAvailable() const {
    if (!store || pageClassMap.empty()) return false;
    const ProductClass productClass = CurrentProductClass();
    if (pickIndividualProducts && IndividuallyPriced(productClass)) {
        return purchaseProduct && purchaseProduct->Affordable();
    }
    // The spin lands only on a product the balance covers, so there must be one.
    return !StoreRoulette::Candidates(purchaseProductList).empty();
}

// Sets the bounce, the press state and the label together. The label is written even when the
// button is disabled, so `individual` matters then too.
void StoreScreen::EnablePurchaseButton(bool enable, bool individual) {
    SetBounce(nodes.purchaseBounce.Get(), enable ? BounceAnimation::Attract : BounceAnimation::None);
    if (nodes.purchaseButton) nodes.purchaseButton->pressEnabled.SetValue(enable);
    SetText(nodes.purchaseText.Get(), LocalisationString(individual ? "BUY NOW" : "UNLOCK RANDOM"));
}

void StoreScreen::RefreshPage() {
    if (!store || pageClassMap.empty()) return;
    const ProductClass productClass = CurrentProductClass();
    const bool individual = pickIndividualProducts && IndividuallyPriced(productClass);
    // The list has to be rebuilt before `IsPurchaseAvailable` is asked below, since it would
    // otherwise judge the products of the page shown before.
    purchaseProductList.clear();
    for (Product* product : PageProducts(CurrentPage())) {
        if (!product->Purchased()) purchaseProductList.push_back(product);
    }
    // A refresh during a purchase, for instance from a page change, must not bring the button
    // back, so a held `purchaseBlock` keeps it disabled.
    EnablePurchaseButton(!purchaseBlock && IsPurchaseAvailable(), individual);
    // Counted for the whole class and not just this page, so the badge may show while this page
    // has nothing left to buy.
    const std::int32_t affordable = store->GetAffordableProductCount(productClass);
    SetToggle(nodes.purchaseBadgeSelector.Get(), affordable > 0);
    if (nodes.purchaseBadgeText) nodes.purchaseBadgeText->SetNumber(affordable);
    if (pickIndividualProducts) {
        SetToggle(nodes.productSelectSelector.Get(), individual);
        SetText(nodes.productSelectText.Get(),
                LocalisationString("SELECT " + store->GetProductClassTitle(productClass).Key()));
    }
}

// Refreshes the button and badge through `RefreshPage`, then the parts that depend only on the
// class: its cost and its texts.
void StoreScreen::PageChanged() {
    if (!store || pageClassMap.empty()) return;
    RefreshPage();
    const ProductClass productClass = CurrentProductClass();
    // A shared cost is shown only where the class has one; individually priced products show
    // theirs in their cells.
    SetToggle(nodes.costSelector.Get(), !IndividuallyPriced(productClass));
    if (nodes.cost) nodes.cost->SetNumber(store->GetProductClassCost(productClass));
    SetText(nodes.pageTitle.Get(), store->GetProductClassTitle(productClass));
    SetText(nodes.pageSubtitle.Get(), store->GetProductClassSubtitle(productClass));
}

void StoreScreen::OnPageChanged() {
    // Cleared before the refresh below, because `GetProductState` compares each product with it;
    // the pick on the page just left then loses its highlight.
    purchaseProduct = nullptr;
    const auto previous = pageClassMap.find(previousPage);
    // At this point `previousPage` still names the page being left; it is moved on only after the
    // lookup.
    if (previous != pageClassMap.end()) RefreshProductState(previous->second);
    previousPage = CurrentPage();
    PageChanged();
    HapticFeedback::ImpactVibrate(HapticFeedback::ImpactStyle::Medium);
}

// Prefers the preview while the product is unbought, and falls back to the icon when it has no
// preview.
const std::shared_ptr<Sprite>& StoreScreen::GetProductIcon(const Product& product) {
    return product.Purchased() || !product.PreviewIcon() ? product.Icon() : product.PreviewIcon();
}

StoreProductState StoreScreen::GetProductState(const Product& product) const {
    // Ownership is checked first, so a bought product is never reported as highlighted, even if it
    // is still the pick.
    if (product.Purchased()) return product.Selected() ? StoreProductState::Selected : StoreProductState::Purchased;
    if (pickIndividualProducts && &product == purchaseProduct && IndividuallyPriced(product.Class())) {
        return StoreProductState::Highlighted;
    }
    return StoreProductState::Unpurchased;
}

// Redraws both the icon and the state, as a purchase can change either. Where only states can have
// changed, `RefreshProductState` is enough.
void StoreScreen::RefreshCell(Product& product) {
    const auto found = productCellMap.find(&product);
    if (found == productCellMap.end()) return;
    const ProductCell& cell = found->second;
    if (auto* image = cell.Image) {
        image->sprite.SetValue(GetProductIcon(product));
        // An unbought product without a preview shows its own icon, dressed in the unbought material.
        if (!product.Purchased() && !product.PreviewIcon() && nodes.unpurchasedProductMaterial.Assigned()) {
            image->material.SetValue(nodes.unpurchasedProductMaterial.Value());
        } else {
            // Takes the material off again once the product is bought; otherwise the real icon
            // would keep its unbought look.
            image->material.Unset();
        }
    }
    if (cell.StateSelector) cell.StateSelector->SetCurrentState(GetProductState(product));
}

// Goes through the whole class, on all its pages, because a new pick also takes the highlight from
// the earlier one. Icons are left alone.
void StoreScreen::RefreshProductState(ProductClass productClass) {
    if (!store) return;
    const std::vector<Product*>* products = store->ProductMap().Find(productClass);
    if (!products) return;
    for (Product* product : *products) {
        const auto found = productCellMap.find(product);
        if (found != productCellMap.end() && found->second.StateSelector) {
            found->second.StateSelector->SetCurrentState(GetProductState(*product));
        }
    }
}

// A bought product becomes selected; an unbought one becomes the pick, but only with individual
// prices. In a class sold by random draw a tap on an unbought product does nothing, and neither
// does a tap during a purchase.
void StoreScreen::TapProduct(Product& product) {
    if (product.Selected() || purchaseBlock) return;
    if (product.Purchased()) {
        product.SetSelected(true);
        RefreshProductState(CurrentProductClass());
        modified = true;
    } else if (pickIndividualProducts && IndividuallyPriced(product.Class())) {
        purchaseProduct = &product;
        // Follows the new pick, so that one pass highlights it and clears the old one.
        RefreshProductState(CurrentProductClass());
        // Enabled only if the pick is affordable; the label reads "BUY NOW" either way.
        EnablePurchaseButton(IsPurchaseAvailable(), true);
        SetToggle(nodes.productSelectSelector.Get(), false);
    }
}

// Buys the picked product at once, or starts a spin that chooses one. Both paths end in
// `CompletePurchase`.
void StoreScreen::Purchase() {
    if (purchaseBlock || !IsPurchaseAvailable()) return;
    EnablePurchaseButton(false, false);
    // Does two jobs: it blocks input, and its being held makes `TapProduct` and a second
    // `Purchase` return early.
    purchaseBlock = ui.BlockInput();
    if (pickIndividualProducts && IndividuallyPriced(CurrentProductClass())) {
        // `IsPurchaseAvailable` has just made sure there is a pick. It is cleared before the
        // purchase completes, so the refreshes that follow see none.
        Product* picked = std::exchange(purchaseProduct, nullptr);
        SetToggle(nodes.productSelectSelector.Get(), true);
        CompletePurchase(*picked);
        return;
    }
    // The spin works on its own copy of what can be bought now: a page refresh during it rebuilds the list.
    choosing = ui.StartRoutine(ChooseProduct(weak_from_this(), StoreRoulette::Candidates(purchaseProductList)));
}

// Supplies the roulette with its callbacks. They look the screen up anew on each call, so the
// routine does not keep it alive, and a spin that outlasts it buys nothing.
Routine StoreScreen::ChooseProduct(std::weak_ptr<StoreScreen> screen, std::vector<Product*> candidates) {
    auto show = [screen](Product& product, bool on) {
        auto self = screen.lock();
        if (!self) return;
        const auto found = self->productCellMap.find(&product);
        if (found != self->productCellMap.end() && found->second.StateSelector) {
            // Writes the cell's state directly, past `GetProductState`, because a passing
            // highlight is not a pick and must leave `purchaseProduct` alone.
            found->second.StateSelector->SetCurrentState(on ? StoreProductState::Highlighted
                                                            : StoreProductState::Unpurchased);
        }
    };
    return StoreRoulette::Spin(std::move(candidates), &App().GetRandom(),
                               {.highlight = show,
                                .hop = [] { HapticFeedback::ImpactVibrate(HapticFeedback::ImpactStyle::Light); },
                                .chosen =
                                    [screen](Product& product) {
                                        if (auto owner = screen.lock()) owner->CompletePurchase(product);
                                    },
                                .deltaTime = [] { return Time().UnscaledDeltaTime(); }});
}

// Makes the purchase in the store first and shows it afterwards, since the cell, page and currency
// refreshes all read the new ownership and balance.
void StoreScreen::CompletePurchase(Product& product) {
    product.Purchase();
    product.SetSelected(true);
    RefreshCell(product);
    RefreshProductState(CurrentProductClass());
    // Released before `RefreshPage`, which would keep the purchase button disabled while the block
    // is held.
    purchaseBlock.reset();
    RefreshPage();
    CountCurrencyTo(store->Currency());
    HapticFeedback::ImpactVibrate(HapticFeedback::ImpactStyle::Heavy);
    const auto found = productCellMap.find(&product);
    // The bounce needs a cell to sit on, so it is skipped when the product has no cell or the cell
    // has no transform node. The purchase itself is already done by then.
    if (nodes.purchaseEffectBounceAnimation.Assigned() && found != productCellMap.end() && found->second.Transform) {
        if (auto* transform = nodes.purchaseEffectTransform.Get()) {
            transform->FollowOtherElement(*found->second.Transform,
                                          Kelvane::Ui::UiDataStorageNodeTransform::FollowMode::Rectangle, {}, {});
        }
        SetBounce(nodes.purchaseEffectBounce.Get(), nodes.purchaseEffectBounceAnimation.Value());
    }
    if (store->ShowPurchaseEffect(product.Class())) ShowPurchaseEffect(product);
    modified = true;
}

// Plays the effect in steps: forward playback, then the prefab and a button that dismisses it,
// then backward playback, then hiding. Each step connects the next and disconnects itself, so one
// press starts one closing. Without an animation node only the picture and name are shown.
void StoreScreen::ShowPurchaseEffect(Product& product) {
    auto* animate = nodes.purchaseEffectAnimation.Get();
    SetToggle(nodes.purchaseEffectSelector.Get(), true);
    if (nodes.purchaseEffectImage) nodes.purchaseEffectImage->sprite.SetValue(product.Icon());
    SetText(nodes.puchaseEffectProductText.Get(), product.Name());
    if (!animate) return;
    std::weak_ptr<StoreScreen> weak = weak_from_this();
    // Copied, so the later callback needs the class alone and not the product.
    const ProductClass productClass = product.Class();
    effectEnd = animate->reachedEndOfPlaybackEvent.Add([weak, productClass] {
        auto self = weak.lock();
        if (!self) return;
        self->effectEnd.Disconnect();
        if (auto* prefab = self->nodes.purchaseEffectPrefab.Get()) {
            prefab->prefab.SetValue(Ref<SceneObject>(self->store->GetPurchaseEffectObject(productClass)));
        }
        if (auto* button = self->nodes.purchaseEffectButton.Get()) {
            self->effectDismiss = button->pressedAction.Add([weak] {
                auto screen = weak.lock();
                if (!screen) return;
                screen->effectDismiss.Disconnect();
                auto* effect = screen->nodes.purchaseEffectAnimation.Get();
                screen->effectClosed = effect->reachedStartOfPlaybackEvent.Add([weak] {
                    auto closing = weak.lock();
                    if (!closing) return;
                    closing->effectClosed.Disconnect();
                    SetToggle(closing->nodes.purchaseEffectSelector.Get(), false);
                    // Unset only after the backward playback, so the prefab stays in place while
                    // the effect closes.
                    if (auto* prefab = closing->nodes.purchaseEffectPrefab.Get()) prefab->prefab.Unset();
                });
                effect->SetAnimateState(UiDataStorageNodeAnimate::State::Backward);
            });
        }
    });
    animate->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
}

// Counts from the number now on display, not from the old balance, so a count cut short goes on
// from where it stood. With 500 showing and a balance of 250, it runs from 500 down to 250.
void StoreScreen::CountCurrencyTo(std::int32_t balance) {
    auto* currency = nodes.currency.Get();
    if (!currency) return;
    currency->SetCountValues(currency->RawCurrentValue(), balance);
    if (auto* animate = currency->animateCountDataStorage.Get()) {
        // Goes back to the start before running forward, so that an animation already at its end
        // from an earlier count plays again.
        animate->SetAnimateState(UiDataStorageNodeAnimate::State::Start);
        animate->SetAnimateState(UiDataStorageNodeAnimate::State::Forward);
    }
}

// Hands two callbacks to the advert hook: the first awards the currency, the second only disables
// the reward button. Nothing is awarded until the first one is called.
void StoreScreen::Reward() {
    if (!hooks.showRewardedAdvert) return;
    std::weak_ptr<StoreScreen> weak = weak_from_this();
    hooks.showRewardedAdvert(
        [weak] {
            auto self = weak.lock();
            if (!self || !self->store) return;
            // Awarded before the count and the refresh below, which read the new balance; the
            // refresh may then enable the purchase button.
            self->store->AwardCurrency(self->store->RewardCurrency());
            if (self->nodes.rewardButton) self->nodes.rewardButton->pressEnabled.SetValue(false);
            self->CountCurrencyTo(self->store->Currency());
            self->RefreshPage();
            self->modified = true;
        },
        [weak] {
            auto self = weak.lock();
            if (self && self->nodes.rewardButton) self->nodes.rewardButton->pressEnabled.SetValue(false);
        });
}

void StoreScreen::BackOut() {
    // The back button and a drag past the edge can both arrive here, and the flag lets only the
    // first call the hook. `Open` clears it for the next showing.
    if (backingOut) return;
    backingOut = true;
    if (hooks.backOut) hooks.backOut();
}

}  // namespace Template
