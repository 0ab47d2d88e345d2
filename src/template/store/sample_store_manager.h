/*
 * Describes a store as data and answers the store's hooks from that data. A hook that needs a
 * class's settings goes through `Settings` to `Catalogue` and on to `GetClass`; nothing is cached,
 * so a newly set catalogue shows at the next call. The availability, combined button and select
 * mode hooks check `Sells` first and accept a class without an entry, while the cost, text, page
 * mode and effect hooks throw for one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/data_asset.h"
#include "template/store/template_store_manager.h"

namespace Game {

using namespace Kelvane;

/// What a sample sells: the settings of each class it sells and its products, in store order. A class without an
/// entry is not sold.
class SampleStoreCatalogue final : public DataAsset {
public:
    using ProductClass = Template::TemplateStoreManager::ProductClass;

    struct Class {
        static void Describe(TypeBuilder<Class>& type);
        ProductClass productClass = ProductClass::Basic;
        /// `TemplateStoreManager::IndividualCost` gives each product a price of its own.
        std::int32_t cost = 0;
        std::string title, subtitle, menuSubtitle;
        Template::TemplateStoreManager::PageMode pageMode = Template::TemplateStoreManager::PageMode::Nine;
        Template::TemplateStoreManager::SelectMode selectMode = Template::TemplateStoreManager::SelectMode::Single;
        bool combined = false, purchaseEffect = true;
    };

    // The product's class needs an entry in `classes`: `Activate` builds the product without
    // checking, and the cost and text hooks throw for a class that has none.
    struct Product {
        static void Describe(TypeBuilder<Product>& type);
        std::string id, name;
        std::shared_ptr<Sprite> icon, previewIcon;
        ProductClass productClass = ProductClass::Basic;
        std::int32_t cost = 0;
        bool prePurchased = false;
    };

    static void Describe(TypeBuilder<SampleStoreCatalogue>& type);

    /// The class's entry; throws `KeyNotFoundError` for a class it does not sell.
    const Class& GetClass(ProductClass productClass) const;
    bool Sells(ProductClass productClass) const;

    std::int32_t defaultCurrency = 0, rewardCurrency = 0;
    std::string combinedMenuSubtitle;
    std::vector<Class> classes;
    std::vector<Product> products;
};

/// The samples' store: it sells what its catalogue lists, which must be given before the store is first used.
class SampleStoreManager final : public Template::TemplateStoreManager {
public:
    static void Describe(TypeBuilder<SampleStoreManager>& type) { type.Base<Template::TemplateStoreManager>(); }

    // Shares ownership of a catalogue that the store only reads. Products that an earlier
    // `Activate` made are not rebuilt here.
    void SetCatalogue(std::shared_ptr<const SampleStoreCatalogue> value) { catalogue = std::move(value); }

    // Handed on as authored, so a class marked with `IndividualCost` returns that marker and not a
    // price.
    std::int32_t GetProductClassCost(ProductClass productClass) override { return Settings(productClass).cost; }
    Localisation::LocalisationString GetProductClassTitle(ProductClass productClass) override {
        return Settings(productClass).title;
    }
    Localisation::LocalisationString GetProductClassSubtitle(ProductClass productClass) override {
        return Settings(productClass).subtitle;
    }
    Localisation::LocalisationString CombinedMenuSubtitle() override { return Catalogue().combinedMenuSubtitle; }
    Localisation::LocalisationString GetProductClassMenuSubtitle(ProductClass productClass) override {
        return Settings(productClass).menuSubtitle;
    }
    bool IsProductClassAvailable(ProductClass productClass) override { return Catalogue().Sells(productClass); }
    bool UseCombinedButtonForProductClass(ProductClass productClass) override {
        // `Sells` must come first: it makes a class without an entry answer false, where
        // `Settings` alone would throw.
        return Catalogue().Sells(productClass) && Settings(productClass).combined;
    }
    SelectMode GetProductClassSelectMode(ProductClass productClass) override {
        // A class that is not sold reports `None`, so asking for its mode is no error.
        return Catalogue().Sells(productClass) ? Settings(productClass).selectMode : SelectMode::None;
    }
    PageMode GetProductClassPageMode(ProductClass productClass) override { return Settings(productClass).pageMode; }
    // There is no effect object for any class, so a caller must accept null even where
    // `ShowPurchaseEffect` is true.
    SceneObject* GetPurchaseEffectObject(ProductClass) override { return nullptr; }
    bool ShowPurchaseEffect(ProductClass productClass) override { return Settings(productClass).purchaseEffect; }
    std::int32_t DefaultCurrency() override { return Catalogue().defaultCurrency; }
    std::int32_t RewardCurrency() override { return Catalogue().rewardCurrency; }
    std::optional<ProductList> Activate() override;

private:
    /// Throws `NullReferenceError` without a catalogue.
    const SampleStoreCatalogue& Catalogue() const;
    // The reference points into the catalogue, so it must not be kept past a change of catalogue.
    const SampleStoreCatalogue::Class& Settings(ProductClass productClass) const {
        return Catalogue().GetClass(productClass);
    }

    std::shared_ptr<const SampleStoreCatalogue> catalogue;
};

}  // namespace Game
