// Coin images flying from a pickup to the coin counter: one launched per
// frame, a new pickup replacing the rest of the stream, the swell on each
// arrival, the pool, and the subscription to the pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/effects/effects_content.h"
#include "game/effects/ui_particle_displayer.h"
#include "game/levelflow/gameplay_events.h"
#include "tests/game/effects/effects_test_support.h"

namespace {

using sw::Vector2;
using sw::Vector3;

class UIParticleDisplayerTest : public effects_test::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    hub = sw::GameObject::Create("GameplayEvents")->AddComponent<GameplayEvents>();
    MakeCamera();
    canvas = sw::GameObject::Create("HUD");
    canvas->AddComponent<sw::Canvas>();
  }

  // The displayer at the top-left, where the coin counter sits.
  UIParticleDisplayer* MakeDisplayer(int maxParticles = 50, sw::Template particle = {}) {
    sw::BuildScope scope;  // fields first, then the creation hook
    sw::GameObject* go = content::BuildUIParticleDisplayer(canvas->transform(), {0, 1}, {96, 96}, {120, -120});
    auto* displayer = go->GetComponent<UIParticleDisplayer>();
    displayer->maxParticles = maxParticles;
    displayer->particleTemplate = particle;
    return displayer;
  }

  static std::vector<sw::UIImage*> Coins(const UIParticleDisplayer& d) {
    std::vector<sw::UIImage*> coins;
    d.gameObject()->GetComponentsInChildren(coins, true);
    return coins;
  }
  static int Flying(const UIParticleDisplayer& d) {
    int n = 0;
    for (sw::UIImage* c : Coins(d)) n += c->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  float Scale(const UIParticleDisplayer& d) const { return d.transform()->localScale().x; }

  GameplayEvents* hub = nullptr;
  sw::GameObject* canvas = nullptr;
};

TEST_F(UIParticleDisplayerTest, CreationMakesTheIdleCoinsAsInactiveChildren) {
  UIParticleDisplayer* d = MakeDisplayer();
  ASSERT_EQ(Coins(*d).size(), 50u);
  EXPECT_EQ(d->PooledParticles().size(), 50u);
  EXPECT_EQ(Flying(*d), 0);
  EXPECT_EQ(d->CurrentCamera(), sw::Camera::main());
  EXPECT_EQ(Coins(*d).front()->sprite, sw::SpriteAtlas::Get().Get(sw::Icon::Coin));
}

TEST_F(UIParticleDisplayerTest, TenCoinsSendFiveImagesOnePerFrame) {
  UIParticleDisplayer* d = MakeDisplayer();
  hub->NotifyOnCollectMoney({0, 0, 10}, 10);
  EXPECT_EQ(d->ParticlesToShow(), 5);
  std::vector<int> flying{Flying(*d)};
  for (int frame = 0; frame < 7; ++frame) {
    Step(1);
    flying.push_back(Flying(*d));
  }
  EXPECT_EQ(flying, (std::vector<int>{1, 2, 3, 4, 5, 5, 5, 5}));
  EXPECT_EQ(d->PooledParticles().size(), 45u);

  // All arrive and go back to the pool.
  StepSeconds(0.5);
  EXPECT_EQ(Flying(*d), 0);
  EXPECT_EQ(d->PooledParticles().size(), 50u);
  EXPECT_FALSE(d->DisplayParticlesHandler().IsRunning());
}

TEST_F(UIParticleDisplayerTest, ACoinFadesInOnItsWayFromThePickupToTheDisplayer) {
  UIParticleDisplayer* d = MakeDisplayer();
  const Vector3 pickup(1.5f, 0.5f, 12.0f);
  hub->NotifyOnCollectMoney(pickup, 2);
  ASSERT_EQ(Flying(*d), 1);
  sw::UIImage* coin = nullptr;
  for (sw::UIImage* c : Coins(*d))
    if (c->gameObject()->activeSelf()) coin = c;
  auto* rect = coin->GetComponent<sw::RectTransform>();
  auto centre = [](sw::RectTransform* r) { return r->screenRect().center(); };

  Vector3 expected = sw::Camera::main()->WorldToScreenPoint(pickup);
  EXPECT_NEAR(centre(rect).x, expected.x, 1.0f);
  EXPECT_NEAR(centre(rect).y, expected.y, 1.0f);
  EXPECT_EQ(coin->color().a, 0.0f) << "starts invisible";

  Step(3);  // 0.05 s: fading, on its way
  EXPECT_GT(coin->color().a, 0.1f);
  EXPECT_LT(coin->color().a, 1.0f);
  StepSeconds(0.06);  // past the fade (0.0875 s)
  EXPECT_FLOAT_EQ(coin->color().a, 1.0f);

  // Arrives at the displayer within its flight time.
  sw::RectTransform* target = d->GetComponent<sw::RectTransform>();
  Vector2 end = centre(target);
  Step(6);  // 0.2 s in all
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  EXPECT_LT((centre(rect) - end).magnitude(), (Vector2(expected.x, expected.y) - end).magnitude());
  StepSeconds(0.1);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
}

struct SecondPickupCase {
  const char* name;
  int maxParticles;
  int secondCoins;     // coins of the pickup that arrives two frames into a 10-coin stream
  int expectedToShow;  // launches the second stream makes
  int expectedFlying;  // images in flight once both have launched
};

class SecondPickupTest : public UIParticleDisplayerTest, public ::testing::WithParamInterface<SecondPickupCase> {};

TEST_P(SecondPickupTest, ReplacesTheRemainingLaunchesClampedToTheIdleImages) {
  const SecondPickupCase& c = GetParam();
  UIParticleDisplayer* d = MakeDisplayer(c.maxParticles);
  hub->NotifyOnCollectMoney({0, 0, 10}, 10);
  Step(2);
  ASSERT_EQ(Flying(*d), 3);
  hub->NotifyOnCollectMoney({2, 0, 14}, c.secondCoins);
  EXPECT_EQ(d->ParticlesToShow(), c.expectedToShow);
  Step(10);
  EXPECT_EQ(Flying(*d), c.expectedFlying);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondPickupTest,
                         ::testing::Values(SecondPickupCase{"SixCoinsReplaceTheTwoLeft", 50, 6, 3, 6},
                                           SecondPickupCase{"TwentyCoinsClampedToFiveIdle", 8, 20, 5, 8},
                                           SecondPickupCase{"OneCoinStopsTheRest", 50, 1, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIParticleDisplayerTest, SmallPickupsAndAnEmptyPoolShowNoCoins) {
  UIParticleDisplayer* d = MakeDisplayer(4);
  hub->NotifyOnCollectMoney({0, 0, 10}, 1);
  Step(3);
  EXPECT_EQ(Flying(*d), 0) << "1 coin shows none";
  hub->NotifyOnCollectMoney({0, 0, 10}, 0);
  hub->NotifyOnCollectMoney({0, 0, 10}, -6);
  Step(3);
  EXPECT_EQ(Flying(*d), 0);

  hub->NotifyOnCollectMoney({0, 0, 10}, 8);
  Step(4);
  ASSERT_EQ(Flying(*d), 4);
  hub->NotifyOnCollectMoney({0, 0, 10}, 8);  // every image is in flight
  EXPECT_EQ(d->ParticlesToShow(), 0);
  Step(2);
  EXPECT_EQ(Flying(*d), 4);
}

TEST_F(UIParticleDisplayerTest, EachArrivalRestartsTheSwellFromTheRestScale) {
  UIParticleDisplayer* d = MakeDisplayer();
  hub->NotifyOnCollectMoney({0, 0, 10}, 10);
  // Five arrivals on five frames in a row, each cutting the last swell short.
  float biggest = 0.0f;
  int frames = 0;
  while (d->PooledParticles().size() < 50u && frames < 60) {
    Step(1);
    ++frames;
    biggest = std::max(biggest, Scale(*d));
  }
  ASSERT_LT(frames, 60);
  EXPECT_LE(biggest, 1.1f + 1e-4f) << "restarted, never added up";

  // The last swell peaks at 1.1 after 0.1 s and is back at rest after 0.2 s.
  StepSeconds(0.1);
  EXPECT_NEAR(Scale(*d), 1.1f, 0.02f);
  StepSeconds(0.15);
  EXPECT_FLOAT_EQ(Scale(*d), 1.0f);

  // An arrival three frames into a swell starts a new one from the rest
  // scale, so the counter does not stay a little bigger afterwards.
  hub->NotifyOnCollectMoney({0, 0, 10}, 2);
  Step(3);
  hub->NotifyOnCollectMoney({0, 0, 10}, 2);
  while (d->PooledParticles().size() < 49u) Step(1);  // the first has landed
  Step(2);
  const float midSwell = Scale(*d);
  ASSERT_GT(midSwell, 1.02f);
  while (d->PooledParticles().size() < 50u) Step(1);  // the second lands mid-swell
  biggest = 0.0f;
  for (int frame = 0; frame < 20; ++frame) {
    Step(1);
    biggest = std::max(biggest, Scale(*d));
  }
  EXPECT_LE(biggest, 1.1f + 1e-4f);
  EXPECT_FLOAT_EQ(Scale(*d), 1.0f);
}

TEST_F(UIParticleDisplayerTest, ListensOnlyWhileEnabled) {
  UIParticleDisplayer* d = MakeDisplayer();
  d->SetEnabled(false);
  hub->NotifyOnCollectMoney({0, 0, 10}, 10);
  Step(3);
  EXPECT_EQ(Flying(*d), 0);

  d->SetEnabled(true);
  hub->NotifyOnCollectMoney({0, 0, 10}, 10);
  Step(1);
  EXPECT_EQ(Flying(*d), 2);

  // Disabled mid-stream: the launches stop, coins in flight land.
  d->SetEnabled(false);
  Step(3);
  EXPECT_EQ(Flying(*d), 2);
  StepSeconds(0.4);
  EXPECT_EQ(Flying(*d), 0);
  EXPECT_EQ(d->PooledParticles().size(), 50u);
}

TEST_F(UIParticleDisplayerTest, SubscribesWhenEnabledOnlyWhileTheHubExists) {
  sw::DestroyImmediate(hub->gameObject());
  UIParticleDisplayer* d = MakeDisplayer();  // enabled with no hub: nothing to hear

  hub = sw::GameObject::Create("GameplayEvents")->AddComponent<GameplayEvents>();
  hub->NotifyOnCollectMoney({0, 0, 10}, 4);
  EXPECT_EQ(Flying(*d), 0) << "subscribed at enable, when there was no hub";

  d->gameObject()->SetActive(false);
  d->gameObject()->SetActive(true);
  hub->NotifyOnCollectMoney({0, 0, 10}, 4);
  EXPECT_EQ(Flying(*d), 1);

  // The hub goes first (as at quit): disabling and enabling again is harmless.
  sw::DestroyImmediate(hub->gameObject());
  d->gameObject()->SetActive(false);
  d->gameObject()->SetActive(true);
  StepSeconds(0.5);
  EXPECT_EQ(d->PooledParticles().size(), 50u) << "the coin in flight when it was switched off came home";
}

TEST_F(UIParticleDisplayerTest, AnotherCoinTemplateIsUsedWhenSet) {
  sw::Templates::Register("GemParticle", [](sw::Transform* parent) {
    sw::GameObject* go = sw::GameObject::Create("GemParticle", parent);
    go->AddComponent<sw::RectTransform>()->Place({0.5f, 0.5f}, {60, 60});
    go->AddComponent<sw::UIImage>(sw::SpriteAtlas::Get().Get(sw::Icon::Gem));
    return go;
  });
  UIParticleDisplayer* d = MakeDisplayer(3, {"GemParticle"});
  ASSERT_EQ(Coins(*d).size(), 3u);
  for (sw::UIImage* c : Coins(*d)) EXPECT_EQ(c->sprite, sw::SpriteAtlas::Get().Get(sw::Icon::Gem));
}

TEST_F(UIParticleDisplayerTest, ATemplateThatIsNoImageMakesNoCoins) {
  sw::ScopedLogCapture log;
  sw::Templates::Register("NotAnImage",
                          [](sw::Transform* parent) { return sw::GameObject::Create("NotAnImage", parent); });
  UIParticleDisplayer* d = MakeDisplayer(3, {"NotAnImage"});
  EXPECT_EQ(d->PooledParticles().size(), 0u);
  EXPECT_TRUE(log.Contains("NotAnImage"));
  hub->NotifyOnCollectMoney({0, 0, 10}, 10);
  EXPECT_EQ(d->ParticlesToShow(), 0);
}

}  // namespace
