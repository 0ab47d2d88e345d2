#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/localisation/localisation_string.h"
#include "engine/core/ordered_map.h"
#include "framework/manager.h"
#include "framework/notifications/notification.h"

namespace Engine {
class Sprite;
}

namespace Kelvane {
class DebugManager;
}

namespace Template {

class BaseTemplateInitialiser;
class TemplateAnalyticsManager;

/// The store of cosmetic products bought with a currency of its own: one integer balance in the preferences, apart
/// from any game economy, and a bought and a selected flag per product. A game supplies the catalogue and the
/// settings of each product class through the hooks. Flags and the balance are read from the preferences on every
/// query; only the catalogue, built on first use, is kept. Every write is saved at once. Misuse throws.
class TemplateStoreManager : public Kelvane::Manager {
public:
    static void Describe(TypeBuilder<TemplateStoreManager>& type);

    enum class ProductClass : std::int32_t { Basic, Premium, Special, Environment };
    BOOST_DESCRIBE_NESTED_ENUM(ProductClass, Basic, Premium, Special, Environment)
    enum class SelectMode : std::int32_t { None, Single, Multiple };
    BOOST_DESCRIBE_NESTED_ENUM(SelectMode, None, Single, Multiple)
    enum class PageMode : std::int32_t { Nine, Four };
    BOOST_DESCRIBE_NESTED_ENUM(PageMode, Nine, Four)

    static constexpr ProductClass ProductClasses[] = {ProductClass::Basic, ProductClass::Premium, ProductClass::Special,
                                                      ProductClass::Environment};
    static constexpr std::string_view CurrencyKey = "StoreManager_Currency";
    /// The class price that gives each product of the class a price of its own.
    static constexpr std::int32_t IndividualCost = 0;

    /// One product of the catalogue, owned by it.
    class Product {
    public:
        /// A pre-purchased product stores its bought flag here, every time.
        Product(TemplateStoreManager& manager, std::string id, Localisation::LocalisationString name,
                std::shared_ptr<Sprite> icon, std::shared_ptr<Sprite> previewIcon, ProductClass productClass,
                bool prePurchased, std::int32_t individualCost);

        TemplateStoreManager& Manager() const { return manager; }
        const std::string& Id() const { return id; }
        Localisation::LocalisationString& Name() { return name; }
        const std::shared_ptr<Sprite>& Icon() const { return icon; }
        const std::shared_ptr<Sprite>& PreviewIcon() const { return previewIcon; }
        ProductClass Class() const { return productClass; }
        std::int32_t IndividualCost() const { return individualCost; }

        std::string PurchasedKey() const { return "StoreManager_Purchased_" + id; }
        std::string SelectedKey() const { return "StoreManager_Selected_" + id; }

        bool Purchased() const;
        /// Only true is allowed: a product cannot be returned.
        void SetPurchased(bool purchased);
        bool Selectable() const;
        bool Selected() const;
        /// Selecting a product of a class that cannot select stores nothing; in a single-selection class it clears
        /// every other selected product of the class.
        void SetSelected(bool selected);
        bool Available() const;
        bool Affordable() const;

        /// Throws `InvalidOperationError` when bought already, unavailable or unaffordable, before anything is
        /// written. Spends the price, marks it bought and logs the purchase; it does not select it.
        void Purchase();

    private:
        TemplateStoreManager& manager;
        std::string id;
        Localisation::LocalisationString name;
        std::shared_ptr<Sprite> icon, previewIcon;
        ProductClass productClass;
        std::int32_t individualCost;
    };

    using ProductList = std::vector<std::unique_ptr<Product>>;

    /// Posted whenever the balance changes.
    struct CurrencyChangeNotification final : NotificationManagement::BaseNotification {
        CurrencyChangeNotification(TemplateStoreManager& manager, std::int32_t from, std::int32_t to)
            : Manager(manager), From(from), To(to) {}
        TemplateStoreManager& Manager;
        std::int32_t From, To;
    };

    void OnInitialise() override;
    void OnShutdown() override;

    /// Reads `DefaultCurrency` when nothing is stored.
    std::int32_t Currency();
    /// Writing the current balance again does nothing; any other value is stored, saved and posted.
    void SetCurrency(std::int32_t value);
    void AwardCurrency(std::int32_t amount) { SetCurrency(Currency() + amount); }
    /// The debug menu's: any write adds 10000.
    void SetDebugAddCurrency(bool) { AwardCurrency(10000); }

    /// Built on first use from `Activate`; none while that gives none.
    const ProductList* GetProductList();
    bool Available() { return GetProductList() && !GetProductList()->empty(); }
    /// Every class, in class order, with its products in catalogue order.
    const OrderedMap<ProductClass, std::vector<Product*>>& ProductMap();
    /// The unbought products of each class that has any products, counted afresh.
    OrderedMap<ProductClass, std::int32_t> ProductsRemainingMap();

    bool HasProductsOfClass(ProductClass productClass) { return !ProductMap().At(productClass).empty(); }
    bool ProductClassHasIndividualCost(ProductClass productClass) {
        return GetProductClassCost(productClass) == IndividualCost;
    }
    bool IsProductClassAffordable(ProductClass productClass) { return Currency() >= GetProductClassCost(productClass); }
    /// How many more products of the class the balance would buy; 0 for a class without products.
    std::int32_t GetAffordableProductCount(ProductClass productClass);
    bool ShowProductClass(ProductClass productClass) {
        return HasProductsOfClass(productClass) && !UseCombinedButtonForProductClass(productClass);
    }
    bool ShowCombined();
    /// Each class, in class order, that has products and is reached through the combined button.
    void ForEachCombined(const std::function<void(ProductClass)>& action);
    /// The dearest combined class that the balance covers, else the dearest; the first combined class when all are
    /// individually priced. Throws `InvalidOperationError` when no class is combined.
    ProductClass CombinedProductClass();

    /// Throws `ArgumentError` unless the class selects singly.
    Product* GetSelectedProduct(ProductClass productClass);
    /// Throws `ArgumentError` for a class that cannot select.
    std::vector<Product*> GetSelectedProducts(ProductClass productClass);
    /// Selects the first bought product of the class when none is selected.
    void EnsureSelection(ProductClass productClass);

    BaseTemplateInitialiser& TemplateInitialiser() const;
    TemplateAnalyticsManager& AnalyticsManager() const;
    Kelvane::DebugManager* GetDebugManager() const { return debugManager.Get(); }

    // What the game supplies.
    virtual std::int32_t GetProductClassCost(ProductClass productClass) = 0;
    virtual Localisation::LocalisationString GetProductClassTitle(ProductClass productClass) = 0;
    virtual Localisation::LocalisationString GetProductClassSubtitle(ProductClass productClass) = 0;
    virtual Localisation::LocalisationString CombinedMenuSubtitle() = 0;
    virtual Localisation::LocalisationString GetProductClassMenuSubtitle(ProductClass productClass) = 0;
    virtual bool IsProductClassAvailable(ProductClass productClass) = 0;
    virtual bool UseCombinedButtonForProductClass(ProductClass productClass) = 0;
    virtual SelectMode GetProductClassSelectMode(ProductClass productClass) = 0;
    virtual PageMode GetProductClassPageMode(ProductClass productClass) = 0;
    virtual SceneObject* GetPurchaseEffectObject(ProductClass productClass) = 0;
    virtual bool ShowPurchaseEffect(ProductClass productClass) = 0;
    virtual std::int32_t DefaultCurrency() = 0;
    virtual std::int32_t RewardCurrency() = 0;
    /// The catalogue, or none.
    virtual std::optional<ProductList> Activate() = 0;

private:
    /// Selects in each available, priced single-selection class.
    void ActivateCatalogue();
    void OnProductSelected(Product& product);
    void Save() const;

    std::optional<ProductList> productList;
    std::optional<OrderedMap<ProductClass, std::vector<Product*>>> productMap;
    Ref<Kelvane::DebugManager> debugManager;
};

}  // namespace Template
