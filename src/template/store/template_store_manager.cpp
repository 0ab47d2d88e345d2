/*
 * Keeps the balance and each product's bought and selected flags in the preferences, and answers
 * what can be bought or is selected. The catalogue is built on first use: the product list is
 * activated and filtered by availability, then grouped by class into a map of plain pointers to
 * products that the list owns. A purchase charges the balance, sets the flag and logs the result,
 * in that order. Selection rules follow the select mode of the product's class, and
 * single-selection classes are kept to one selected product whenever a selection is made.
 */
#include "template/store/template_store_manager.h"

#include "data/preferences/preference_store_helper.h"
#include "engine/core/enumeration.h"
#include "engine/platform/preferences.h"
#include "framework/logging/status_logging.h"
#include "services/analytics/template_analytics_manager.h"
#include "template/startup/base_template_initialiser.h"

namespace Template {

using Helper::PreferenceStoreHelper;

namespace {
Kelvane::DebugManager::OptionAttribute DebugOption() {
    Kelvane::DebugManager::OptionAttribute option;
    option.Name = "Add Currency";
    return option;
}
}  // namespace

void TemplateStoreManager::Describe(TypeBuilder<TemplateStoreManager>& type) {
    // The getter is a constant false, so the property has no state to read back and only its
    // setter acts.
    type.Base<Kelvane::Manager>().Property(
        "DebugAddCurrency", [](TemplateStoreManager&) { return false; }, &TemplateStoreManager::SetDebugAddCurrency,
        DebugOption());
}

// The product.

TemplateStoreManager::Product::Product(TemplateStoreManager& manager, std::string id,
                                       Localisation::LocalisationString name, std::shared_ptr<Sprite> icon,
                                       std::shared_ptr<Sprite> previewIcon, ProductClass productClass,
                                       bool prePurchased, std::int32_t individualCost)
    : manager(manager),
      id(std::move(id)),
      name(std::move(name)),
      icon(std::move(icon)),
      previewIcon(std::move(previewIcon)),
      productClass(productClass),
      individualCost(individualCost) {
    // Runs in the body because `SetPurchased` needs `manager` and the other fields in place. The
    // flag is written and saved each time such a product is constructed.
    if (prePurchased) SetPurchased(true);
}

bool TemplateStoreManager::Product::Purchased() const {
    return PreferenceStoreHelper::GetBoolean(PurchasedKey(), false);
}

// Buying is one-way: false throws before anything is written.
void TemplateStoreManager::Product::SetPurchased(bool purchased) {
    if (!purchased) throw InvalidOperationError("Cannot unpurchase products");
    PreferenceStoreHelper::SetBoolean(PurchasedKey(), true);
    manager.Save();
}

bool TemplateStoreManager::Product::Selectable() const {
    return manager.GetProductClassSelectMode(productClass) != SelectMode::None;
}

// The stored flag counts only while the class is selectable, so a flag left from another select
// mode reads as unselected.
bool TemplateStoreManager::Product::Selected() const {
    return Selectable() && PreferenceStoreHelper::GetBoolean(SelectedKey(), false);
}

// Selecting a product of an unselectable class leaves its flag alone. Deselecting does not call
// `OnProductSelected`, which is what lets that method clear the other products through here
// without looping.
void TemplateStoreManager::Product::SetSelected(bool selected) {
    if (!selected) {
        PreferenceStoreHelper::SetBoolean(SelectedKey(), false);
    } else if (Selectable()) {
        PreferenceStoreHelper::SetBoolean(SelectedKey(), true);
        manager.OnProductSelected(*this);
    }
    manager.Save();
}

bool TemplateStoreManager::Product::Available() const {
    return manager.IsProductClassAvailable(productClass);
}

// A class cost equal to `IndividualCost` is a marker, not a price, and hands over to the product's
// own cost. A balance that exactly equals the price is enough.
bool TemplateStoreManager::Product::Affordable() const {
    const std::int32_t classCost = manager.GetProductClassCost(productClass);
    return manager.Currency() >= (classCost != TemplateStoreManager::IndividualCost ? classCost : individualCost);
}

void TemplateStoreManager::Product::Purchase() {
    // The three checks come before any write, so a refused purchase leaves balance and flags as
    // they were.
    if (Purchased()) throw InvalidOperationError("Already purchased");
    if (!Available()) throw InvalidOperationError("Product is not available");
    if (!Affordable()) throw InvalidOperationError("Cannot afford product");

    const std::int32_t classCost = manager.GetProductClassCost(productClass);
    // The charge precedes the flag, so a listener that runs during `SetCurrency` still finds this
    // product unbought.
    manager.SetCurrency(manager.Currency() -
                        (classCost != TemplateStoreManager::IndividualCost ? classCost : individualCost));
    SetPurchased(true);

    OrderedMap<std::string, std::int32_t> remaining;
    // Counted after the flag is set, so the logged counts already leave this product out, just as
    // the logged balance is the one after the charge.
    for (const auto& [remainingClass, count] : manager.ProductsRemainingMap()) {
        remaining.Add(std::string(EnumName(remainingClass)), count);
    }
    manager.AnalyticsManager().LogPurchase(id, std::string(EnumName(productClass)), manager.Currency(), remaining);
}

// The store.

void TemplateStoreManager::OnInitialise() {
    Manager::OnInitialise();
    debugManager = &Require(GetInitialiser()).AcquireManager<Kelvane::DebugManager>();
}

void TemplateStoreManager::OnShutdown() {
    // Let go before the base shuts down, the reverse of the order in `OnInitialise`.
    debugManager = {};
    Manager::OnShutdown();
}

std::int32_t TemplateStoreManager::Currency() {
    return App().Service<Preferences>().GetInt(CurrencyKey, DefaultCurrency());
}

void TemplateStoreManager::SetCurrency(std::int32_t value) {
    const std::int32_t from = Currency();
    // An unchanged balance causes neither a save nor a notification. Otherwise the value is stored
    // first, so listeners that call `Currency()` read the new one.
    if (value == from) return;
    App().Service<Preferences>().SetInt(CurrencyKey, value);
    Save();
    Trigger(CurrencyChangeNotification(*this, from, value));
}

// Returns null while `Activate` yields nothing, and keeps nothing then, so the next call tries
// again. Availability is tested only when the list is built; products that fail are dropped with
// the local list.
const TemplateStoreManager::ProductList* TemplateStoreManager::GetProductList() {
    if (productList) return &*productList;
    std::optional<ProductList> activated = Activate();
    if (!activated) return nullptr;
    ProductList available;
    for (auto& product : *activated) {
        if (product && product->Available()) available.push_back(std::move(product));
    }
    // Kept before the activation pass, which reads the catalogue again.
    productList = std::move(available);
    ActivateCatalogue();
    return &*productList;
}

const OrderedMap<TemplateStoreManager::ProductClass, std::vector<TemplateStoreManager::Product*>>&
TemplateStoreManager::ProductMap() {
    if (productMap) return *productMap;
    const ProductList* list = GetProductList();
    if (productMap) return *productMap;  // The activation pass may have built it already.
    OrderedMap<ProductClass, std::vector<Product*>> map;
    // Each class gets an entry, even an empty one, so that the `At` lookups here and in the
    // selection methods find it.
    for (ProductClass productClass : ProductClasses) map.Add(productClass, {});
    if (list) {
        for (const auto& product : *list) map.At(product->Class()).push_back(product.get());
    }
    productMap = std::move(map);
    return *productMap;
}

// A class without products is left out, while a sold-out class stays in with a count of 0.
OrderedMap<TemplateStoreManager::ProductClass, std::int32_t> TemplateStoreManager::ProductsRemainingMap() {
    // Counted afresh each time: a cache would be read stale by listeners of the balance during a purchase.
    OrderedMap<ProductClass, std::int32_t> remaining;
    for (const auto& [productClass, products] : ProductMap()) {
        if (products.empty()) continue;
        std::int32_t count = 0;
        for (const Product* product : products) count += product->Purchased() ? 0 : 1;
        remaining.Add(productClass, count);
    }
    return remaining;
}

std::int32_t TemplateStoreManager::GetAffordableProductCount(ProductClass productClass) {
    const std::int32_t cost = GetProductClassCost(productClass);
    const std::int32_t currency = Currency();
    if (cost != IndividualCost) {
        const auto counts = ProductsRemainingMap();
        const std::int32_t* count = counts.Find(productClass);
        // How many could be bought together: a balance of 250 at a cost of 100 with five left
        // gives min(2, 5) = 2. A class missing from the counts gives 0.
        return count ? std::min(currency / cost, *count) : 0;
    }
    // With individual prices each product is compared with the whole balance on its own: prices of
    // 50 and 80 against 100 count as 2, although both together cost 130.
    std::int32_t affordable = 0;
    for (const Product* product : ProductMap().At(productClass)) {
        if (!product->Purchased() && product->IndividualCost() <= currency) ++affordable;
    }
    return affordable;
}

bool TemplateStoreManager::ShowCombined() {
    bool any = false;
    ForEachCombined([&](ProductClass) { any = true; });
    return any;
}

void TemplateStoreManager::ForEachCombined(const std::function<void(ProductClass)>& action) {
    for (ProductClass productClass : ProductClasses) {
        if (HasProductsOfClass(productClass) && UseCombinedButtonForProductClass(productClass)) action(productClass);
    }
}

// Prefers the dearest class the balance covers, then the dearest of all. With costs of 100, 300
// and 500, a balance of 350 gives the 300 class and a balance of 50 the 500 class. The strict
// comparisons keep the earlier class on a tie and pass over costs that are not above 0. Throws
// when no class is combined, which `ShowCombined` tells beforehand.
TemplateStoreManager::ProductClass TemplateStoreManager::CombinedProductClass() {
    std::optional<ProductClass> first, dearest, dearestAffordable;
    std::int32_t highest = 0, highestAffordable = 0;
    std::int32_t currency = 0;
    ForEachCombined([&](ProductClass productClass) {
        if (!first) {
            first = productClass;
            currency = Currency();
        }
        const std::int32_t cost = GetProductClassCost(productClass);
        if (cost > highest) {
            highest = cost;
            dearest = productClass;
        }
        if (cost > highestAffordable && currency >= cost) {
            highestAffordable = cost;
            dearestAffordable = productClass;
        }
    });
    if (dearestAffordable) return *dearestAffordable;
    if (dearest) return *dearest;
    // Only individually priced classes are combined: the button shows, so it must lead somewhere.
    if (first) return *first;
    throw InvalidOperationError("There is no combined product class");
}

// Throws unless the class is in single mode; null means that nothing in it is selected.
TemplateStoreManager::Product* TemplateStoreManager::GetSelectedProduct(ProductClass productClass) {
    const SelectMode mode = GetProductClassSelectMode(productClass);
    if (mode != SelectMode::Single) {
        throw ArgumentError("Product class: " + std::string(EnumName(productClass)) +
                            ": mode: " + std::string(EnumName(mode)) + ": does not have a single selected product");
    }
    for (Product* product : ProductMap().At(productClass)) {
        if (product->Selected()) return product;
    }
    return nullptr;
}

// Accepts single mode too, giving at most the products whose flag is set, in catalogue order.
std::vector<TemplateStoreManager::Product*> TemplateStoreManager::GetSelectedProducts(ProductClass productClass) {
    const SelectMode mode = GetProductClassSelectMode(productClass);
    if (mode == SelectMode::None) {
        throw ArgumentError("Product class: " + std::string(EnumName(productClass)) +
                            ": mode: " + std::string(EnumName(mode)) + ": cannot have selected items");
    }
    std::vector<Product*> selected;
    for (Product* product : ProductMap().At(productClass)) {
        if (product->Selected()) selected.push_back(product);
    }
    return selected;
}

// Leaves an existing selection alone; otherwise selects the first bought product in catalogue
// order. With nothing bought, the class stays without a selection.
void TemplateStoreManager::EnsureSelection(ProductClass productClass) {
    const auto& products = ProductMap().At(productClass);
    for (const Product* product : products) {
        if (product->Selected()) return;
    }
    for (Product* product : products) {
        if (product->Purchased()) {
            product->SetSelected(true);
            return;
        }
    }
}

// Reaches `ProductMap` through `EnsureSelection`, so `productList` must be set before this runs;
// otherwise the list would be activated again from within its own activation.
void TemplateStoreManager::ActivateCatalogue() {
    for (ProductClass productClass : ProductClasses) {
        if (IsProductClassAvailable(productClass) && GetProductClassCost(productClass) != IndividualCost &&
            GetProductClassSelectMode(productClass) == SelectMode::Single) {
            EnsureSelection(productClass);
        }
    }
}

void TemplateStoreManager::OnProductSelected(Product& product) {
    if (GetProductClassSelectMode(product.Class()) != SelectMode::Single) return;
    for (Product* other : ProductMap().At(product.Class())) {
        // Skips the product just selected, whose flag is already set, and those not selected,
        // which saves needless writes.
        if (other != &product && other->Selected()) other->SetSelected(false);
    }
}

void TemplateStoreManager::Save() const {
    App().Service<Preferences>().Save();
}

BaseTemplateInitialiser& TemplateStoreManager::TemplateInitialiser() const {
    // The cast gives null both for a missing initialiser and for one of another type, and either
    // case throws.
    auto* startup = dynamic_cast<BaseTemplateInitialiser*>(GetInitialiser());
    if (!startup) throw InvalidOperationError("The store manager needs the template's start-up component.");
    return *startup;
}

TemplateAnalyticsManager& TemplateStoreManager::AnalyticsManager() const {
    return TemplateInitialiser().AnalyticsManager();
}

}  // namespace Template
