/*
 * Runs the store manager, its roulette and its screen against a small made-up catalogue and a
 * starting balance of 250. A start-up subclass acquires the test store, Start hooks a recorder to
 * its balance changes, and the tests then buy, select or set the balance and compare stored keys,
 * posted changes and logged events. The screen tests add a panel built from inline assets and move
 * pages and time by hand. Balances and purchases carry on from one statement to the next within a
 * test, so the order of the checks matters.
 */
#include "template/store/template_store_manager.h"

#include "framework/logging/status_logging.h"
#include "template/startup/base_template_initialiser.h"
#include "template/store/game_store_manager.h"
#include "template/store/store_panel.h"
#include "template/store/store_roulette.h"
#include "template/template_test.h"
#include "template/ui/template_ui_manager.h"

namespace Kelvane::Testing {
namespace {

using Template::TemplateStoreManager;
using Class = TemplateStoreManager::ProductClass;
using Mode = TemplateStoreManager::SelectMode;
using Localisation::LocalisationString;

/// Basic: four products at 100 each, selected singly, the first pre-bought. Premium: individually priced, several
/// selectable. Special: unavailable. Environment: 300 a product, cannot select. Which classes go through the
/// combined button, and their prices, a test may change.
class TestStore final : public TemplateStoreManager {
public:
    static void Describe(TypeBuilder<TestStore>& type) { type.Base<TemplateStoreManager>(); }

    // A class without an entry in the map throws here, so a new product class needs a price before
    // the tests can ask for it.
    std::int32_t GetProductClassCost(ProductClass productClass) override { return cost.at(productClass); }
    LocalisationString GetProductClassTitle(ProductClass) override { return {}; }
    LocalisationString GetProductClassSubtitle(ProductClass) override { return {}; }
    LocalisationString CombinedMenuSubtitle() override { return {}; }
    LocalisationString GetProductClassMenuSubtitle(ProductClass) override { return {}; }
    bool IsProductClassAvailable(ProductClass productClass) override { return productClass != Class::Special; }
    bool UseCombinedButtonForProductClass(ProductClass productClass) override {
        return combined.contains(productClass);
    }
    SelectMode GetProductClassSelectMode(ProductClass productClass) override {
        static const std::map<ProductClass, SelectMode> modes = {{Class::Basic, Mode::Single},
                                                                 {Class::Premium, Mode::Multiple},
                                                                 {Class::Special, Mode::Single},
                                                                 {Class::Environment, Mode::None}};
        return modes.at(productClass);
    }
    // No class has more than four products, so one page of this mode is enough for each and the
    // page count equals the number of available classes.
    PageMode GetProductClassPageMode(ProductClass) override { return PageMode::Nine; }
    SceneObject* GetPurchaseEffectObject(ProductClass) override { return nullptr; }
    bool ShowPurchaseEffect(ProductClass) override { return false; }
    // This is the balance until the first change; it is not written to the store by merely being
    // read.
    std::int32_t DefaultCurrency() override { return 250; }
    std::int32_t RewardCurrency() override { return 50; }
    // Builds a fresh list on each call and counts the calls, which lets a test see that the
    // catalogue is built once. The special product is included although its class is unavailable,
    // so that the manager has something to filter out.
    std::optional<ProductList> Activate() override {
        ++activations;
        ProductList list;
        auto add = [&](std::string id, ProductClass productClass, bool bought = false, int price = 0) {
            list.push_back(std::make_unique<Product>(*this, std::move(id), LocalisationString(), nullptr, nullptr,
                                                     productClass, bought, price));
        };
        // The id is turned into a string for the comparison, because comparing two character
        // pointers would compare addresses.
        for (const char* id : {"b1", "b2", "b3", "b4"}) add(id, Class::Basic, std::string(id) == "b1");
        add("p1", Class::Premium, false, 40);
        add("p2", Class::Premium, false, 400);
        add("s1", Class::Special);
        add("e1", Class::Environment);
        return list;
    }

    // A class price of 0 leaves the price to the products, which is why only the Premium ones
    // above are given their own, 40 and 400.
    std::map<ProductClass, std::int32_t> cost = {
        {Class::Basic, 100}, {Class::Premium, 0}, {Class::Special, 50}, {Class::Environment, 300}};
    // Looked up on every query, so a test can change the set on a running store.
    std::set<ProductClass> combined;
    int activations = 0;
};

class StoreStartup final : public Template::IdleTemplateInitialiser {
public:
    static void Describe(TypeBuilder<StoreStartup>& type) { type.Base<Template::IdleTemplateInitialiser>(); }
    // Puts the test store where the game would acquire its own manager, and keeps a reference for
    // the fixture to pick up after start-up.
    void AcquireGameManager() override { store = &AcquireManager<TestStore>(); }
    Ref<TestStore> store;
};

// Has no behaviour of its own: it only serves as the listener under which the fixture registers
// its callback.
struct Recorder : virtual INotificationListener {};

class TemplateStoreManagerTest : public TemplateTest {
protected:
    // Both types have to be registered before Start puts the start-up component into a scene.
    TemplateStoreManagerTest() { Register<TestStore, StoreStartup>(); }

    // Brings up a scene with the test start-up and returns its store. The data is set before the
    // step and the store is read after it, since start-up is what fills the reference.
    TestStore& Start() {
        Scene& scene = app->GetScenes().Create("Main");
        app->GetScenes().SetActive(scene);
        auto& startup = SceneObject::Create("Initialiser", scene).AddComponent<StoreStartup>();
        startup.SetData(Data());
        Step();
        TestStore& store = Require(startup.store);
        store.Listen<TemplateStoreManager::CurrencyChangeNotification>(
            &recorder, std::function([this](TemplateStoreManager::CurrencyChangeNotification& change) {
                changes.push_back({change.From, change.To});
                // The hook is looked up at each posting, so a test may set it after Start. It runs
                // inside the change that posted the notification.
                if (onChange) onChange(change.Manager);
            }));
        // Drops what start-up logged, so a test can compare the events with exactly its own.
        TakeEvents();
        return store;
    }

    // Throws instead of returning null, so a mistyped id shows up by name. The list holds its
    // products by pointer, and tests keep the returned reference across purchases.
    TemplateStoreManager::Product& Find(TestStore& store, std::string_view id) {
        for (const auto& product : *store.GetProductList()) {
            if (product->Id() == id) return *product;
        }
        throw KeyNotFoundError(std::string(id));
    }

    Recorder recorder;
    std::vector<std::pair<int, int>> changes;
    std::function<void(TemplateStoreManager&)> onChange;
};

TEST_F(TemplateStoreManagerTest, TheBalanceIsStoredSavedAndPostedOnlyWhenItChanges) {
    TestStore& store = Start();
    EXPECT_EQ(store.Currency(), 250);
    // Setting the balance it already has must write no key and post nothing.
    store.SetCurrency(250);
    EXPECT_FALSE(Store().HasKey(TemplateStoreManager::CurrencyKey));
    EXPECT_TRUE(changes.empty());

    // The reward takes 250 to 300 and the debug option adds 10000 more, which gives the two
    // recorded pairs.
    store.AwardCurrency(store.RewardCurrency());
    store.SetDebugAddCurrency(true);
    EXPECT_EQ(store.Currency(), 10300);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{250, 300}, {300, 10300}}));
    // Each change is saved straight away and not left for a later save.
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_NE(store.GetDebugManager(), nullptr);
}

TEST_F(TemplateStoreManagerTest, TheCatalogueKeepsAvailableProductsAndSelectsTheFirstBoughtOfAPricedSingleClass) {
    TestStore& store = Start();
    EXPECT_TRUE(store.Available());
    EXPECT_EQ(store.GetProductList()->size(), 7u);  // Without the unavailable special product.
    EXPECT_EQ(store.activations, 1);
    EXPECT_EQ(store.ProductMap().At(Class::Basic).size(), 4u);
    // An unavailable class still has an entry in the map, an empty one, so looking it up does not
    // throw.
    EXPECT_TRUE(store.ProductMap().At(Class::Special).empty());
    // Nothing was selected by hand: the class is priced and single, so its first bought product
    // becomes the selection.
    EXPECT_EQ(store.GetSelectedProduct(Class::Basic), &Find(store, "b1"));
    EXPECT_TRUE(Store().HasKey("StoreManager_Purchased_b1"));
    // A purchase cannot be taken back through the setter.
    EXPECT_THROW(Find(store, "b1").SetPurchased(false), InvalidOperationError);
}

TEST_F(TemplateStoreManagerTest, SelectionFollowsTheClassesMode) {
    TestStore& store = Start();
    auto& b2 = Find(store, "b2");
    // This product has not been bought, so selecting does not depend on a purchase.
    b2.SetSelected(true);
    EXPECT_EQ(store.GetSelectedProduct(Class::Basic), &b2);
    EXPECT_FALSE(Find(store, "b1").Selected());
    // Losing the selection stores a 0 and does not delete the key; the default of -1 tells the two
    // apart.
    EXPECT_EQ(Store().GetInt("StoreManager_Selected_b1", -1), 0);

    Find(store, "p1").SetSelected(true);
    Find(store, "p2").SetSelected(true);
    EXPECT_EQ(store.GetSelectedProducts(Class::Premium).size(), 2u);

    auto& e1 = Find(store, "e1");
    // In a class that cannot select, the request is ignored without an error and leaves no key
    // behind.
    e1.SetSelected(true);
    EXPECT_FALSE(e1.Selected());
    EXPECT_FALSE(Store().HasKey(e1.SelectedKey()));
    EXPECT_FALSE(Store().HasPendingChanges());

    // The exception is caught by hand because its text matters too; reaching ADD_FAILURE means
    // nothing was thrown.
    try {
        store.GetSelectedProduct(Class::Premium);
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Product class: Premium: mode: Multiple: does not have a single selected product");
    }
    try {
        store.GetSelectedProducts(Class::Environment);
        ADD_FAILURE();
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Product class: Environment: mode: None: cannot have selected items");
    }
}

TEST_F(TemplateStoreManagerTest, AffordableCountsAreBoundedByTheBalanceAndTheUnboughtProducts) {
    TestStore& store = Start();
    // Three unbought basics at 100 each.
    const std::pair<int, int> cases[] = {{250, 2}, {1000, 3}, {99, 0}};
    for (const auto& [balance, count] : cases) {
        store.SetCurrency(balance);
        EXPECT_EQ(store.GetAffordableProductCount(Class::Basic), count) << balance;
    }
    store.SetCurrency(100);
    EXPECT_EQ(store.GetAffordableProductCount(Class::Premium), 1);  // 40 of 40 and 400.
    EXPECT_TRUE(store.IsProductClassAffordable(Class::Premium));
    // The balance of 100 would cover the class price of 50, so it is the lack of products that
    // gives 0.
    EXPECT_EQ(store.GetAffordableProductCount(Class::Special), 0);  // A class without products.
}

TEST_F(TemplateStoreManagerTest, APurchaseChecksFirstThenSpendsMarksAndLogsFreshCounts) {
    TestStore& store = Start();
    auto& b1 = Find(store, "b1");
    auto& p2 = Find(store, "p2");
    struct Case {
        TemplateStoreManager::Product* product;
        // The first is already bought, though the balance would cover its price; the second costs
        // 400 against a balance of 250.
        const char* message;
    } const refused[] = {{&b1, "Already purchased"}, {&p2, "Cannot afford product"}};
    for (const auto& [product, message] : refused) {
        try {
            product->Purchase();
            ADD_FAILURE() << message;
        } catch (const InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
    // A refusal must come before anything is spent or marked, so neither the product nor the
    // balance has changed.
    EXPECT_FALSE(p2.Purchased());
    EXPECT_TRUE(changes.empty());

    // A listener of the balance that counts what is left must not leave stale counts behind.
    std::vector<int> seen;
    // Reading the counts here happens in the middle of a purchase, after the spending and before
    // the product is marked, hence the 3 recorded below. Were that count cached and not renewed,
    // the map and the logged event would still say 3 afterwards instead of 2.
    onChange = [&](TemplateStoreManager& changed) { seen.push_back(changed.ProductsRemainingMap().At(Class::Basic)); };
    auto& b2 = Find(store, "b2");
    b2.Purchase();
    EXPECT_EQ(store.Currency(), 150);
    EXPECT_TRUE(b2.Purchased());
    // Purchasing alone does not select.
    EXPECT_FALSE(b2.Selected());
    EXPECT_EQ(store.ProductsRemainingMap().At(Class::Basic), 2);
    EXPECT_EQ(seen, std::vector<int>{3});
    // The event carries the balance after the purchase, 250 - 100, and the count that already
    // leaves out the new product. The unavailable class is not listed.
    EXPECT_EQ(TakeEvents(),
              std::vector<std::string>{"Purchase Product=b2 Product_Class=Basic Coins=150 Basic_Products_Left=2 "
                                       "Premium_Products_Left=2 Environment_Products_Left=1 Session_Count=1"});
}

TEST_F(TemplateStoreManagerTest, TheCombinedClassIsTheDearestAffordableElseTheDearestElseTheFirst) {
    struct Case {
        std::set<Class> combined;
        int balance;
        Class expected;
    } const cases[] = {
        {{Class::Basic, Class::Environment}, 1000, Class::Environment},
        {{Class::Basic, Class::Environment}, 150, Class::Basic},
        {{Class::Basic, Class::Environment}, 10, Class::Environment},
        {{Class::Premium}, 1000, Class::Premium},  // Individually priced only.
    };
    TestStore& store = Start();
    for (const auto& [combined, balance, expected] : cases) {
        store.combined = combined;
        store.SetCurrency(balance);
        EXPECT_TRUE(store.ShowCombined());
        EXPECT_EQ(store.CombinedProductClass(), expected) << balance;
        // A class sold through the combined button loses its own.
        EXPECT_EQ(store.ShowProductClass(Class::Basic), !combined.contains(Class::Basic));
    }
    // The class is in the set but has nothing to sell, so there is no combined button and asking
    // for its class is an error. Callers have to check ShowCombined first.
    store.combined = {Class::Special};  // Holds no products.
    EXPECT_FALSE(store.ShowCombined());
    EXPECT_THROW(store.CombinedProductClass(), InvalidOperationError);
}

TEST_F(TemplateStoreManagerTest, TheGamesStoreSellsNothingAndStartUpReadsNoneOfItsHooks) {
    // Uses the game's own store and not the test one. Its currency hook throws when called, as the
    // last check shows, so start-up gets this far only by leaving it alone.
    auto& startup = StartIdle();
    auto& store = startup.StoreManager();
    EXPECT_NE(dynamic_cast<Game::GameStoreManager*>(&store), nullptr);
    EXPECT_FALSE(store.Available());
    // The list is null here and not empty, so code that walks it has to check first; the map can
    // still be read by class.
    EXPECT_EQ(store.GetProductList(), nullptr);
    EXPECT_TRUE(store.ProductMap().At(Class::Environment).empty());
    EXPECT_FALSE(store.ShowCombined());
    EXPECT_THROW(store.CombinedProductClass(), InvalidOperationError);
    EXPECT_THROW(store.Currency(), NotImplementedError);
}

TEST_F(TemplateStoreManagerTest, TheRouletteDrawsOnlyAmongAffordableProducts) {
    TestStore& store = Start();
    using Template::StoreRoulette;
    const auto& map = store.ProductMap();
    auto ids = [](const std::vector<TemplateStoreManager::Product*>& products) {
        std::vector<std::string> result;
        for (auto* product : products) result.push_back(product->Id());
        return result;
    };
    // 250 buys a basic product but only the cheaper of the individually priced ones.
    EXPECT_EQ(ids(StoreRoulette::Candidates(map.At(Class::Basic))), (std::vector<std::string>{"b2", "b3", "b4"}));
    EXPECT_EQ(ids(StoreRoulette::Candidates(map.At(Class::Premium))), (std::vector<std::string>{"p1"}));
    store.SetCurrency(99);
    EXPECT_TRUE(StoreRoulette::Candidates(map.At(Class::Basic)).empty());
    // An empty list is an error by the time the routine is first advanced.
    EXPECT_THROW(StoreRoulette::Spin({}, &app->GetRandom(), {}).Advance(), ArgumentError);
}

TEST_F(TemplateStoreManagerTest, TheRouletteHopsForFourSecondsNeverStayingThenRestsOnWhatItChooses) {
    TestStore& store = Start();
    using Template::StoreRoulette;
    // Three candidates exercise the hopping; a single one has nowhere to hop to and takes the
    // other path.
    for (const std::size_t count : {std::size_t{3}, std::size_t{1}}) {
        SCOPED_TRACE(count);
        auto candidates = StoreRoulette::Candidates(store.ProductMap().At(Class::Basic));
        candidates.resize(count);
        std::vector<TemplateStoreManager::Product*> highlighted;
        TemplateStoreManager::Product* chosen = nullptr;
        // The sum of switches on and off, so it ends at 1 only if exactly one product is left
        // highlighted.
        int lit = 0, hops = 0, frames = 0;
        // The fixed delta time makes the length of the hopping independent of how long the real
        // steps take.
        Routine spin =
            StoreRoulette::Spin(candidates, &app->GetRandom(),
                                {.highlight =
                                     [&](TemplateStoreManager::Product& product, bool on) {
                                         lit += on ? 1 : -1;
                                         if (on) highlighted.push_back(&product);
                                     },
                                 .hop = [&] { ++hops; },
                                 .chosen = [&](TemplateStoreManager::Product& product) { chosen = &product; },
                                 .deltaTime = [] { return 0.1f; }});
        candidates.clear();  // The spin keeps its own copy.
        // Index 0 is the wait for a frame. The loop ends once the routine asks for another kind of
        // wait, which is the rest in real seconds checked below.
        while (spin.PendingWait().index() == 0 && !spin.Done()) {
            spin.Advance();
            Step();  // A frame wait ends only with the frame.
            ++frames;
        }
        EXPECT_EQ(lit, 1);
        ASSERT_TRUE(std::holds_alternative<Engine::RealSeconds>(spin.PendingWait()));
        EXPECT_NEAR(std::get<Engine::RealSeconds>(spin.PendingWait()).length, 1,
                    0.02);  // Less the frame stepped since.
        // The choice is reported only after the rest, although the highlight already stands on it.
        EXPECT_EQ(chosen, nullptr);
        if (count == 1) {
            EXPECT_EQ(hops, 0);
        } else {
            EXPECT_NEAR(frames, 41, 1);  // 40 frames of a tenth make the four seconds, and one more starts the rest.
            EXPECT_GT(hops, 5);
            // Consecutive highlights must differ, otherwise a hop would look like a pause.
            for (std::size_t i = 1; i < highlighted.size(); ++i) EXPECT_NE(highlighted[i], highlighted[i - 1]);
        }
        // Slightly longer than the remaining rest of about one second, so the next advance
        // finishes the routine.
        Step(1, 1.05);
        spin.Advance();
        EXPECT_TRUE(spin.Done());
        EXPECT_EQ(chosen, highlighted.back());
    }
}

TEST_F(TemplateStoreManagerTest, ACellShowsThePreviewOnlyWhileTheProductIsUnboughtAndHasOne) {
    TestStore& store = Start();
    const auto icon = MakeAsset<Sprite>(), preview = MakeAsset<Sprite>();
    struct Case {
        bool bought, hasPreview;
        // Points at one of the two sprites above, so the table says which is expected without
        // copying it.
        const std::shared_ptr<Sprite>* shown;
    } cases[] = {{false, true, &preview}, {false, false, &icon}, {true, true, &icon}, {true, false, &icon}};
    int n = 0;
    for (const Case& c : cases) {
        // Each its own id: a bought flag is stored by id.
        const TemplateStoreManager::Product product(store, "x" + std::to_string(n++), LocalisationString(), icon,
                                                    c.hasPreview ? preview : nullptr, Class::Basic, c.bought, 0);
        // Only the first case shows the preview: once bought, the icon is used even where a
        // preview exists.
        EXPECT_EQ(Template::StoreScreen::GetProductIcon(product), *c.shown)
            << "bought " << c.bought << ", preview " << c.hasPreview;
    }
}

/// A store screen of three pages (basic, premium, environment) on a bare panel.
class StoreScreenTest : public TemplateStoreManagerTest {
protected:
    StoreScreenTest() {
        // The rows refer to one another by key: the root names pages9, whose element is grid9,
        // whose element is cell. Renaming a row means renaming its uses as well.
        AddFile("ui/store_nodes.yaml", R"(
!UiDataStorageAsset
rows:
  root: !PanelStore
    pageListX9: pages9
    pageListX4: pages4
    productCell: cell
    productsPageSnap: snap
    productState: state
    productButton: tap
    purchaseButton: buy
    backButton: back
  pages9: !List { element: grid9 }
  grid9: !List { element: cell }
  pages4: !List { element: grid4 }
  grid4: !List { element: cell }
  cell: !Cell { components: [state, tap] }
  state: !SelectorStoreProductState {}
  tap: !Button {}
  snap: !ScrollViewPageSnap {}
  buy: !Button {}
  back: !Button {}
)");
        AddFile("ui/store.yaml", R"(
name: Store
components:
  UiPanel: { dataStorage: ., eventSystem: Events, legacyRaycasters: [.] }
  UiDataStorage: ui/store_nodes
  Canvas: {}
  GraphicRaycaster: {}
children:
  - { name: Events, components: { EventSystem: {} } }
)");
    }

    // Loads the panel and opens a screen on it. Start must have run, since the UI manager is
    // reached through the start-up object in the scene.
    Template::StoreScreen& Open(TestStore& store, Class initial) {
        ui = &Require(Require(app->GetScenes().FindObject("Initialiser")).GetComponent<StoreStartup>()).UiManager();
        auto operation = std::make_shared<DefaultAsynchronousOperationOf<std::shared_ptr<Ui::UiManager::Panel>>>(
            [this](std::shared_ptr<Ui::UiManager::Panel> opened) { panel = std::move(opened); });
        // The qualified call takes the base class's Load, whatever TemplateUiManager declares
        // under that name.
        ui->Ui::UiManager::Load<Ui::UiManager::Panel>("ui/store", operation);
        // Loading is asynchronous, so the panel is filled in by the callback during these frames
        // and must not be used earlier.
        Step(2);
        nodes = &Require(Require(panel).GetPanelData<Template::UiDataPanelStore>());
        screen = std::make_shared<Template::StoreScreen>(*ui, *panel, *nodes, false);
        screen->Open(false, store, store.ProductMap(), initial, {.backOut = [this] { ++backOuts; }});
        return *screen;
    }

    // Reports a page as being in view, as scrolling to it would; the screen takes its current
    // class from that.
    void ShowPage(int page) { Require(nodes->productsPageSnap).RegisterInstance("view", page); }

    Template::TemplateUiManager* ui = nullptr;
    std::shared_ptr<Ui::UiManager::Panel> panel;
    Template::UiDataPanelStore* nodes = nullptr;
    std::shared_ptr<Template::StoreScreen> screen;
    int backOuts = 0;
};

TEST_F(StoreScreenTest, PagesFollowTheClassesAndAPageWithNothingAffordableCannotBuy) {
    TestStore& store = Start();
    Template::StoreScreen& screen = Open(store, Class::Premium);
    ASSERT_EQ(screen.PageCount(), 3);  // The unavailable class gets no page.
    // Opening on a class only sets the page to move to, and Premium is the second page, index 1.
    EXPECT_EQ(nodes->productsPageSnap->targetPage.Value(), 1);
    ShowPage(1);
    EXPECT_EQ(screen.CurrentProductClass(), Class::Premium);
    // The list holds what is unbought, affordable or not, so the product at 400 is counted too.
    EXPECT_EQ(screen.PurchaseProducts().size(), 2u);
    EXPECT_TRUE(screen.PurchaseEnabled()) << "the balance covers one of the two";

    // Only the product at 40 can be drawn, so the spin has a single candidate and goes to its rest
    // without hopping.
    screen.Purchase();
    EXPECT_TRUE(screen.Choosing());
    EXPECT_TRUE(ui->InputBlocked());
    Step(2);
    EXPECT_EQ(screen.CellState(Find(store, "p1")), Template::StoreProductState::Highlighted);
    // Passes the rest of one second; the further step gives the screen a frame to complete the
    // purchase.
    Step(1, 1.1);
    Step();
    EXPECT_FALSE(screen.Choosing());
    EXPECT_TRUE(Find(store, "p1").Purchased()) << "the one it could afford";
    EXPECT_EQ(store.Currency(), 210);
    // The screen selects what it bought, which a plain Purchase on the product does not do.
    EXPECT_EQ(screen.CellState(Find(store, "p1")), Template::StoreProductState::Selected);
    EXPECT_TRUE(screen.Changed());
    EXPECT_FALSE(screen.PurchaseEnabled()) << "the 400 left is beyond the balance, though the class reads affordable";
    // With buying disabled the call must not start a spin.
    screen.Purchase();
    EXPECT_FALSE(screen.Choosing());

    screen.BackOut();
    // Backing out twice must notify the owner once.
    screen.BackOut();
    EXPECT_EQ(backOuts, 1);
}

TEST_F(StoreScreenTest, TheSpinBuysOneOfThePagesUnboughtProductsWhateverARefreshDoes) {
    TestStore& store = Start();
    Template::StoreScreen& screen = Open(store, Class::Basic);
    ShowPage(0);
    ASSERT_EQ(screen.PurchaseProducts().size(), 3u);
    screen.Purchase();
    // Ten frames of a tenth make one second, well inside the four seconds of hopping, so the
    // refresh below hits a running spin.
    Step(10, 0.1);
    ShowPage(2);  // The page refresh rebuilds the list the spin drew from.
    ShowPage(0);
    EXPECT_TRUE(screen.Choosing());
    // Five more seconds bring the total to six, past the four of hopping and the one of rest.
    Step(50, 0.1);
    EXPECT_FALSE(screen.Choosing());
    // The winner is random, so the test counts purchases and does not name a product. One purchase
    // at 100 also accounts for the balance of 150.
    int bought = 0;
    for (const char* id : {"b2", "b3", "b4"}) bought += Find(store, id).Purchased() ? 1 : 0;
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(store.Currency(), 150);
    EXPECT_EQ(screen.PurchaseProducts().size(), 2u);
    EXPECT_TRUE(screen.PurchaseEnabled());
    // The unavailable class is skipped in the numbering, which puts Environment at index 2. Asking
    // for the skipped class gives 0, the same index as Basic, so the result does not tell whether
    // a class has a page.
    EXPECT_EQ(screen.ProductClassPage(Class::Environment), 2);
    EXPECT_EQ(screen.ProductClassPage(Class::Special), 0);
}

}  // namespace
}  // namespace Kelvane::Testing
