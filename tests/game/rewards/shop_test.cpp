// The skin shop on the shipped catalogue, driven through the pointer as a
// player drives it: prices, purchases, the coins for an ad, selection, and
// the layout at four window shapes (drawn off-screen; with
// SWARMWAY_SCREENSHOT_DIR=dir it keeps shop_WxH.png there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/monetization/orlo_stuff_manager.h"
#include "game/player/player_manager.h"
#include "game/progress/player_wallet.h"
#include "game/rewards/shop_content.h"
#include "game/rewards/shop_frame.h"
#include "game/rewards/shop_pop_up_controller.h"
#include "game/rewards/shop_pop_up_model.h"
#include "game/rewards/shop_pop_up_view.h"
#include "game/services/toast_strategy.h"
#include "game/skins/units_manager.h"
#include "game/ui/dialog_text_fitter.h"
#include "game/ui/pop_up_manager.h"
#include "game/ui/ui_buttons.h"
#include "tests/support/fake_sdks.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_screen.h"

namespace {

using sw::sdk::Sdk;
// Plays the skin shop from the outside: a test sets up the wallet, opens the shop, taps or drags,
// and checks the wallet, the model, the view and the logged events against each other. SetUp
// prepares the fake services, the folders and the popup template, while the managers come from a
// separate MakeGame call, so that the layout test can build the game anew for each window shape.
// MakeGame must therefore run before OpenShop, Wallet or Skins is used. The wallet is the shared
// state: prices, the buy button and the owned tiles are all expected to follow it.
constexpr const char* kShop = "ShopPopUp";

// The ad SDK and analytics are played by the test: whether a rewarded ad
// is loaded, what the game asked for; the test raises the reward itself.
using fakes::FakeAnalytics;
using fakes::FakeMediation;

// Shared by the behaviour tests and the off-screen layout test. The manager pointers stay null
// until MakeGame has run, and an engine reset makes them stale until it runs again.
class ShopScene : public ::testing::Test {
 protected:
  void SetUp() override {
    sw::Engine::Get().Reset();
    sw::Resources::SetRoot(std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets");
    // Each test gets its own temporary data folder, so a saved wallet from one test does not reach
    // the next.
    sw::Paths::SetDataDir(data_.path());
    sw::Screen::SetSize(540, 960);
    Sdk::Reset();
    auto mediation = std::make_unique<FakeMediation>();
    mediation->initialized = true;
    // Saved before the move, because Install takes ownership of the fake.
    ads = mediation.get();
    Sdk::Install(std::move(mediation));
    auto a = std::make_unique<FakeAnalytics>();
    a->config.fetchSucceeds = false;
    analytics = a.get();
    Sdk::Install(std::move(a));
    // The name must be the one MakeGame gives to the popup manager, which finds the template by
    // it.
    sw::Templates::Register(kShop, [](sw::Transform* parent) {
      return content::BuildShopPopUp(parent, {kShop, PopUpManager::MEDIUM});
    });
  }
  void TearDown() override {
    // The input source is a member of this fixture, so the global pointer to it is cleared before
    // the fixture goes away.
    sw::Input::SetSource(nullptr);
    sw::Engine::Get().Reset();
    sw::Templates::Clear();
    ui.reset();
    Sdk::Reset();
    sw::Paths::SetDataDir({});
    // The layout test changes the window size, and later tests in the same process expect 540x960.
    sw::Screen::SetSize(540, 960);
  }

  // The managers the shop talks to, and the popup manager that shows it.
  void MakeGame() {
    ui = std::make_unique<sw::UiSystem>();
    sw::Input::SetSource(&input);
    player = sw::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    units = sw::GameObject::Create("UnitsManager")->AddComponent<UnitsManager>();
    // No settings are handed over here, unlike in a test with its own catalogue, so the skins are
    // the shipped ones. The tests therefore derive ids and counts from the list and do not write
    // them down.
    units->Initialize();
    reports = sw::GameObject::Create("OrloStuffManager")->AddComponent<OrloStuffManager>();
    popups = sw::GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
    popups->shopPopUp = {kShop};
    Frames(1);  // the ads service starts
    ads->OnSdkInitializedEvent.Raise(sw::sdk::SdkConfiguration{"PL", true});
    // Drops whatever was logged during startup, so the event checks see what the test itself
    // caused.
    analytics->events.clear();
  }
  ShopPopUpController* OpenShop() {
    // The cast gives null if the popup shown is not the shop, which the caller can assert on. The
    // frames still run in that case.
    auto* shop = dynamic_cast<ShopPopUpController*>(popups->ShowShopPopUp());
    Frames(30);  // popped in
    return shop;
  }
  PlayerWallet& Wallet() { return player->Wallet(); }
  const std::vector<UnitSkinDefinition>& Skins() { return units->GetAllSkins(); }
  // The ids keep the catalogue's order, so an index such as [1] or [2] picks the same skin on each
  // call.
  std::vector<int> BuyableIds() {
    std::vector<int> ids;
    for (const UnitSkinDefinition& s : Skins())
      if (!s.IsDefault()) ids.push_back(s.ID());
    return ids;
  }

  static void Frames(int n) { sw::test::Frames(n); }
  static sw::Vector2 Centre(sw::Component* c) {
    sw::Vector2 corners[4];
    c->GetComponent<sw::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite ones, so their mean is the middle: (10, 20) and (110, 60) give
    // (60, 40).
    return (corners[0] + corners[2]) * 0.5f;
  }
  /// A finger's press and release over the element.
  void Tap(sw::Component* target) {
    // A failed ASSERT leaves this helper and not the calling test, which goes on with the failure
    // recorded.
    ASSERT_NE(target, nullptr);
    sw::test::Tap(input, target, 2);
  }
  // Returns copies in the order of logging, matched on the exact name. An empty result means the
  // event was never logged since the list was cleared.
  std::vector<FakeAnalytics::Logged> Events(const std::string& name) const {
    std::vector<FakeAnalytics::Logged> out;
    for (const auto& e : analytics->events)
      if (e.name == name) out.push_back(e);
    return out;
  }

  // Declared first and so destroyed last, after the UI system and the input.
  sw::test::TempFolder data_;
  FakeMediation* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  std::unique_ptr<sw::UiSystem> ui;
  sw::ScriptedInput input;
  PlayerManager* player = nullptr;
  UnitsManager* units = nullptr;
  OrloStuffManager* reports = nullptr;
  PopUpManager* popups = nullptr;
};

using ShopTest = ShopScene;

TEST_F(ShopTest, OneTilePerSkinInShopOrderWithTheDefaultSkinsOwnedAndOneSelected) {
  MakeGame();
  ShopPopUpController* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Prority(), PopUpManager::MEDIUM);
  const auto& frames = shop->CurrentView()->Frames();
  // Checked with ASSERT because the loop below uses one index for both lists.
  ASSERT_EQ(frames.size(), Skins().size());
  int selected = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const UnitSkinDefinition& skin = Skins()[i];
    SCOPED_TRACE(skin.Name());
    ASSERT_TRUE(frames[i]);
    // Compares addresses: a tile has to refer to the catalogue's own entry, and an equal copy
    // would fail.
    EXPECT_EQ(frames[i]->SkinDefinition(), &skin);
    EXPECT_EQ(frames[i]->IsOwnedState(), skin.IsDefault());
    EXPECT_EQ(frames[i]->lockerObject->activeSelf(), !skin.IsDefault()) << "the lock covers the skins not owned";
    EXPECT_TRUE(frames[i]->skinPrevievImage->sprite) << "every tile shows its skin's picture";
    EXPECT_EQ(frames[i]->nameText->text(), skin.Name());
    // Adds 1 for a selected tile and 0 otherwise, so two selected tiles would show up as 2 in the
    // check after the loop.
    selected += frames[i]->IsSelected();
  }
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(frames[0]->IsSelected()) << "the first owned skin is selected at first";
}

TEST_F(ShopTest, SixHundredCoinsBuyTheFiveHundredSkinThenThePriceReadsAThousand) {
  MakeGame();
  Wallet().SetCoins(600);
  ShopPopUpController* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ShopPopUpView* view = shop->CurrentView();
  EXPECT_EQ(view->nextSkinPriceText->text(), "500");
  EXPECT_TRUE(shop->BuyButton()->IsInteractable());

  Tap(shop->BuyButton());
  // The first skin costs 500, so 600 - 500 leaves 100. With one skin unlocked the next price is
  // 500 * (1 + 1) = 1000.
  EXPECT_EQ(Wallet().Coins(), 100);
  ASSERT_EQ(Wallet().UnlockedSkinsIds().size(), 1u);
  // The shop picks the skin at random, so the test reads the result from the wallet and checks
  // that it was among those for sale.
  const int bought = Wallet().UnlockedSkinsIds()[0];
  const std::vector<int> buyable = BuyableIds();
  EXPECT_NE(std::find(buyable.begin(), buyable.end(), bought), buyable.end()) << "a skin that was for sale";
  EXPECT_EQ(view->nextSkinPriceText->text(), "1000");
  EXPECT_FALSE(shop->BuyButton()->IsInteractable()) << "100 coins do not cover 1000";
  // The new skin's tile opened and took the selection.
  for (const auto& frame : view->Frames()) {
    // Looks for the bought skin's tile by id, since its place in the list is not known beforehand.
    if (frame->SkinDefinition()->ID() != bought) continue;
    EXPECT_TRUE(frame->IsOwnedState());
    EXPECT_FALSE(frame->lockerObject->activeSelf());
    EXPECT_TRUE(frame->IsSelected());
  }
  EXPECT_EQ(view->SelectedSkinId(), bought);
  const auto buys = Events("buy_in_shop");
  ASSERT_EQ(buys.size(), 1u);
  ASSERT_EQ(buys[0].parameters.size(), 2u);
  EXPECT_EQ(buys[0].parameters[0].Name, "currency");
  // The price is logged as a double. std::get throws if the parameter holds another type, so a
  // change of type fails the test too.
  EXPECT_DOUBLE_EQ(std::get<double>(buys[0].parameters[0].Value), 500.0);
  EXPECT_EQ(std::get<std::string>(buys[0].parameters[1].Value), "unlock");

  Tap(shop->BuyButton());  // off: nothing happens
  EXPECT_EQ(Wallet().Coins(), 100);
  EXPECT_EQ(Wallet().UnlockedSkinsIds().size(), 1u);
}

// The price counts skins unlocked from the normal catalogue, wherever they came from, and leaves
// special skins out. The steps run on one open shop, so each starts from the wallet the step
// before left behind.
TEST_F(ShopTest, WheelSkinsRaiseThePriceWhileTheShopIsOpenAndSpecialSkinsDoNot) {
  MakeGame();
  Wallet().SetCoins(1200);
  ShopPopUpController* shop = OpenShop();
  ShopPopUpView* view = shop->CurrentView();
  ShopPopUpModel* model = shop->CurrentModel();
  struct Step {
    const char* what;
    bool wheel;  // a skin won on the wheel; else a special skin claimed
    int price;
  };
  // Taken before any step runs. It is the third skin for sale, so the wallet does not hold it yet.
  const int wheelSkin = BuyableIds()[2];
  for (Step s :
       {Step{"special skin", false, 500}, Step{"wheel skin", true, 1000}, Step{"special again", false, 1000}}) {
    SCOPED_TRACE(s.what);
    if (s.wheel)
      Wallet().AddUnlockedSkin(wheelSkin);
    else
      Wallet().AddUnlockedSpecialSkin({12345, true});
    // The model answers from the wallet at once, while the label is read after one more frame.
    EXPECT_EQ(model->GetNextSkinPrice(), s.price);
    Frames(1);
    EXPECT_EQ(view->nextSkinPriceText->text(), std::to_string(s.price));
    // With 1200 coins this holds at each step, as the price reaches 1000 at most. The button must
    // stay on when the price rises.
    EXPECT_EQ(shop->BuyButton()->IsInteractable(), 1200 >= s.price);
  }
  // The wheel's skin shows as owned at once.
  EXPECT_TRUE(view->FrameOf(units->GetSkinDefinition(wheelSkin))->IsOwnedState());
}

TEST_F(ShopTest, TheCoinsForAnAdCarryTheIncomeBonusAndMissingAdsToast) {
  MakeGame();
  Wallet().AddIncomeBoost(10);
  Wallet().SetCoins(600);
  ShopPopUpController* shop = OpenShop();
  ShopPopUpView* view = shop->CurrentView();
  // 500 coins plus 10 % of 500 makes 550, so the label already includes the bonus.
  EXPECT_EQ(view->coinsBoostText->text(), "+550 COINS") << "the button says what the ad pays";

  // No ad loaded: a toast and a report without video; no coins.
  std::vector<std::string> toasts;
  // The handler writes to the local list by reference. The connection is declared after the list,
  // so it is cut before the list is destroyed.
  sw::ScopedConnection t = DummyToast::OnToastShown().Subscribe([&](std::string m) { toasts.push_back(m); });
  ads->rewardedReady = false;
  Tap(shop->CoinsBoostButton());
  EXPECT_EQ(toasts, (std::vector<std::string>{"Video not ready!"}));
  ASSERT_EQ(Events("watch_reward_ads").size(), 1u);
  EXPECT_EQ(std::get<std::string>(Events("watch_reward_ads")[0].parameters[1].Value), "False");
  EXPECT_EQ(Wallet().Coins(), 600);
  EXPECT_TRUE(Events("buy_in_shop").empty());

  // An ad watched to its reward: 500 coins plus the 10 % income bonus.
  ads->rewardedReady = true;
  Tap(shop->CoinsBoostButton());
  // A second show would mean the refused tap had also reached the SDK, so the count must be
  // exactly one.
  ASSERT_EQ(ads->rewardedShows, 1);
  EXPECT_EQ(Wallet().Coins(), 600) << "showing is not earning";
  // The test raises the reward itself, which separates showing the ad from paying for it. The unit
  // id is the one the game asks with.
  ads->Rewarded.OnAdReceivedRewardEvent.Raise(reports->adRewardedUnitId, {"coins", 1},
                                              {"LocalNet Green", 0.01, reports->adRewardedUnitId, ""});
  // 600 + 550 = 1150.
  EXPECT_EQ(Wallet().Coins(), 1150);
  const auto buys = Events("buy_in_shop");
  ASSERT_EQ(buys.size(), 1u);
  ASSERT_EQ(buys[0].parameters.size(), 1u);
  // The event names the base amount of 500, although 550 coins were paid.
  EXPECT_EQ(std::get<std::string>(buys[0].parameters[0].Value), "watch_ads_get_500$");
  Frames(1);
  EXPECT_EQ(view->coinsText->text(), "1150");
  EXPECT_TRUE(shop->BuyButton()->IsInteractable()) << "the new coins pay for a skin at once";
}

TEST_F(ShopTest, WithEverySkinOwnedTheButtonFollowsTheCoinsAndBuysNothing) {
  MakeGame();
  for (int id : BuyableIds()) Wallet().AddUnlockedSkin(id);
  // The price rises by 500 for each skin owned: with five for sale it would be 500 * 6 = 3000. The
  // wallet gets exactly that, so a lack of coins cannot be what stops the purchase.
  const int price = 500 * (1 + static_cast<int>(BuyableIds().size()));
  Wallet().SetCoins(price);
  ShopPopUpController* shop = OpenShop();
  EXPECT_EQ(shop->CurrentView()->nextSkinPriceText->text(), std::to_string(price));
  EXPECT_TRUE(shop->BuyButton()->IsInteractable());
  for (const auto& frame : shop->CurrentView()->Frames()) EXPECT_TRUE(frame->IsOwnedState());
  Tap(shop->BuyButton());
  EXPECT_EQ(Wallet().Coins(), price);
  // Neither the coins nor the list of skins may change: a tap with nothing left to sell must not
  // charge, nor add a skin twice.
  EXPECT_EQ(Wallet().UnlockedSkinsIds().size(), BuyableIds().size());
  EXPECT_TRUE(Events("buy_in_shop").empty());
  EXPECT_EQ(shop->CurrentView()->tipPrinter->MainText()->text(), "You own every skin!");
}

TEST_F(ShopTest, TooFewCoinsKeepTheButtonOffAndAPurchaseChargesNothing) {
  MakeGame();
  // One coin below the first price of 500, to test the limit itself.
  Wallet().SetCoins(499);
  ShopPopUpController* shop = OpenShop();
  EXPECT_FALSE(shop->BuyButton()->IsInteractable());
  Tap(shop->BuyButton());
  // Even asked directly, the purchase does not take the balance below zero.
  EXPECT_EQ(shop->CurrentModel()->BuyRandomSkin(), nullptr);
  EXPECT_EQ(Wallet().Coins(), 499);
  EXPECT_TRUE(Wallet().UnlockedSkinsIds().empty());
  EXPECT_TRUE(Events("buy_in_shop").empty());
  // One more coin, and the open shop's button comes on.
  Wallet().AddCoins(1);
  // No frame is run in between, so the button has to react to the wallet's change itself and not
  // wait for the next update.
  EXPECT_TRUE(shop->BuyButton()->IsInteractable());
}

TEST_F(ShopTest, TappingAnOwnedTileSelectsItAndALockedOneOnlySaysItIsLocked) {
  MakeGame();
  ShopPopUpController* shop = OpenShop();
  ShopPopUpView* view = shop->CurrentView();
  const auto& frames = view->Frames();
  // The index relies on the catalogue starting with at least two default skins. The assertion
  // below catches a reordered list before the tap is judged.
  ShopFrame* second = frames[1].Get();  // a default skin
  ASSERT_TRUE(second->IsOwnedState());
  Tap(second->button.Get());
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(frames[0]->IsSelected());
  EXPECT_EQ(view->SelectedSkinId(), second->SkinDefinition()->ID());

  // Likewise expected to be a skin for sale, which the next assertion confirms.
  ShopFrame* locked = frames[3].Get();
  ASSERT_FALSE(locked->IsOwnedState());
  Tap(locked->button.Get());
  EXPECT_FALSE(locked->IsSelected());
  EXPECT_TRUE(second->IsSelected()) << "the selection stays on an owned skin";
  // The tip appears bit by bit, so two seconds' worth of frames pass before its full text is
  // compared.
  Frames(120);
  EXPECT_EQ(view->tipPrinter->MainText()->text(), "Locked! Buy a random skin to get it.");
}

TEST_F(ShopTest, ANarrowWindowPagesTheTilesAndASwipeTurnsThePage) {
  MakeGame();
  ShopPopUpController* shop = OpenShop();
  ShopPopUpView* view = shop->CurrentView();
  // Without a second page the swipe would have nowhere to go, and the index perPage used below
  // could lie past the last tile.
  ASSERT_GT(view->CurrentGrid().pages, 1) << "a 540x960 window shows the skins on pages";
  ShopSkinsCarousel* carousel = view->carousel.Get();
  EXPECT_EQ(carousel->current_index, 0);
  // Drag across the tiles, starting on an owned tile: the drag goes to the
  // carousel and the tile takes no tap (a tap would select it).
  ASSERT_TRUE(view->Frames()[1]->IsOwnedState());
  const sw::Vector2 from = Centre(view->Frames()[1].Get());
  // The pointer rests on the tile for a frame before it goes down, so the press starts from a
  // settled position.
  input.MoveTo(from);
  Frames(1);
  input.Press(from);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    // Six moves of 30 pixels bring the pointer 180 pixels to the left, a third of the 540 pixel
    // window. One frame per move makes it a gradual drag and not a jump.
    input.MoveTo(from - sw::Vector2{30.0f * i, 0});
    Frames(1);
  }
  input.Release();
  // Gives the carousel time to slide and settle before positions are read.
  Frames(40);
  EXPECT_EQ(carousel->current_index, 1);
  // The drag began on tile 1, so a selection that has moved from tile 0 would mean the release was
  // also taken as a tap.
  EXPECT_EQ(view->SelectedSkinId(), view->Frames()[0]->SkinDefinition()->ID()) << "the drag selected nothing";
  // The second page is in view, the first has gone off the left edge.
  const sw::Vector2 a = Centre(view->Frames()[0].Get());
  // Tiles are numbered across pages, so index perPage is the first tile of the second page.
  const sw::Vector2 b = Centre(view->Frames()[view->CurrentGrid().perPage].Get());
  EXPECT_LT(a.x, 0.0f);
  EXPECT_GT(b.x, 0.0f);
  EXPECT_LT(b.x, static_cast<float>(sw::Screen::width()));
}

// ---- the look at four window shapes --------------------------------------------------

class ShopScreenshot : public sw::test::OffscreenGlSuite<ShopScene> {
 protected:
  void TearDown() override {
    ShopScene::TearDown();
    // The base class puts the screen size back but not that of the off-screen renderer, which
    // outlives a single test. The pointer can be null, hence the check.
    if (sw::Renderer* r = sw::test::OffscreenGl::renderer()) r->Resize(540, 960);
  }
};

TEST_F(ShopScreenshot, EveryPartStaysInTheWindowWithoutOverlapAtEveryShape) {
  struct Shape {
    int width, height;
    // Whether this shape is expected to split the tiles into pages; of the four, 540x960 alone
    // does.
    bool paged;
  };
  for (Shape shape :
       {Shape{540, 960, true}, Shape{1080, 2400, false}, Shape{768, 1024, false}, Shape{960, 540, false}}) {
    const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    SCOPED_TRACE(name);
    // Each shape starts from an empty engine, so neither the wallet nor the layout of the previous
    // shape carries over.
    sw::Engine::Get().Reset();
    sw::Templates::Register(kShop, [](sw::Transform* parent) {
      return content::BuildShopPopUp(parent, {kShop, PopUpManager::MEDIUM});
    });
    sw::Screen::SetSize(shape.width, shape.height);
    renderer()->Resize(shape.width, shape.height);
    // Destroys the old UI system first. The assignment in MakeGame would otherwise construct the
    // new one while the old one still exists.
    ui.reset();
    MakeGame();
    // One skin is owned, so the next price is 1000 and 1250 coins cover it. The picture then shows
    // the buy button on and both owned and locked tiles.
    Wallet().SetCoins(1250);
    Wallet().AddUnlockedSkin(BuyableIds()[1]);
    ShopPopUpController* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ShopPopUpView* view = shop->CurrentView();
    Frames(120);  // the tip has printed

    auto shoot = [&](const std::string& file) {
      sw::Image img;
      // As in any lambda, a failed ASSERT returns from here and the layout checks after the call
      // still run.
      ASSERT_TRUE(sw::test::RenderUi(*renderer(), *ui, shape.width, shape.height, file, img));
      ASSERT_EQ(img.width, shape.width);
    };
    shoot("shop_" + name);

    EXPECT_EQ(view->CurrentGrid().pages > 1, shape.paged);
    const sw::Rect window(0, 0, float(shape.width), float(shape.height));
    auto inside = [&](const sw::Rect& r) {
      // Allows one pixel for rounding: in a 540 pixel window a right edge at 540.6 passes and one
      // at 541.5 does not.
      return r.xMin() >= window.xMin() - 1 && r.xMax() <= window.xMax() + 1 && r.yMin() >= window.yMin() - 1 &&
             r.yMax() <= window.yMax() + 1;
    };
    auto overlap = [](const sw::Rect& a, const sw::Rect& b) {
      // Rectangles have to share more than one pixel in both directions to count. If one ends at
      // 100 and the next begins at 99.5, then 99.5 < 99 is false and they are apart; beginning at
      // 98 they would overlap.
      return a.xMin() < b.xMax() - 1 && b.xMin() < a.xMax() - 1 && a.yMin() < b.yMax() - 1 && b.yMin() < a.yMax() - 1;
    };
    auto rectOf = [](const sw::Ref<sw::RectTransform>& r) { return r->screenRect(); };
    const auto& p = view->parts;
    // The rectangles are copied once, before any page is turned, and serve for the tiles of each
    // page, as these parts do not move with the carousel.
    const std::vector<std::pair<const char*, sw::Rect>> fixed{
        {"coins", rectOf(p.coins)}, {"title", rectOf(p.title)}, {"close", rectOf(p.close)},
        {"tip", rectOf(p.tip)},     {"buy", rectOf(p.buy)},     {"boost", rectOf(p.coinsBoost)}};
    for (size_t i = 0; i < fixed.size(); ++i) {
      EXPECT_TRUE(inside(fixed[i].second)) << fixed[i].first << " leaves the window";
      // Starting at i + 1 compares each pair once and never a part with itself.
      for (size_t j = i + 1; j < fixed.size(); ++j)
        EXPECT_FALSE(overlap(fixed[i].second, fixed[j].second)) << fixed[i].first << " overlaps " << fixed[j].first;
    }
    // The tiles of each page in view: inside the window, apart, clear of the other parts.
    const int perPage = view->CurrentGrid().perPage;
    const int count = static_cast<int>(view->Frames().size());
    for (int page = 0; page < view->CurrentGrid().pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      if (page > 0) {
        // Page 0 is already in view and has been drawn. The others must finish sliding first, or
        // their tiles would be measured half outside the window. File names count from one, so
        // index 1 is saved as page2.
        view->carousel->GoToIndex(page);
        Frames(30);
        shoot("shop_" + name + "_page" + std::to_string(page + 1));
      }
      std::vector<sw::Rect> tiles;
      // The last page may be partly filled: 20 tiles at 9 per page leave 18 and 19 for page index
      // 2, and the minimum stops the loop there.
      for (int i = page * perPage; i < std::min(count, (page + 1) * perPage); ++i)
        tiles.push_back(view->Frames()[i]->GetComponent<sw::RectTransform>()->screenRect());
      for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(inside(tiles[i])) << "tile " << i;
        for (size_t j = i + 1; j < tiles.size(); ++j) EXPECT_FALSE(overlap(tiles[i], tiles[j])) << i << "/" << j;
        for (const auto& [part, r] : fixed) EXPECT_FALSE(overlap(tiles[i], r)) << "tile " << i << " over " << part;
      }
    }
    // Readable: the price at a good size on screen.
    const float scale = shop->PopUpCanvas()->scaleFactor();
    // The font size is in canvas units, and the scale factor turns it into pixels. The limit
    // follows the shorter side: 0.035 * 540 = 18.9 pixels for both 540x960 and 960x540, and 37.8
    // for 1080x2400.
    EXPECT_GT(view->nextSkinPriceText->resolvedFontSize() * scale, 0.035f * std::min(shape.width, shape.height));
  }
}

}  // namespace
