/*
 * Runs the loading screen: a routine waits kWaitSeconds, initializes the listed services one per
 * frame, and the next scene is requested once the reports match the list's size. The view fills
 * its bar from the model's clock alone, so the bar does not measure the services' progress.
 */
#include "game/screens/preloader_scene.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/game_manager.h"

void PreloaderSceneModel::Initialize() {
  UIModel::Initialize();
  InitializeManagers.clear();
  startTime_ = sw::Time::time();
  // Bound to the screen: the routine touches this model and nothing outlives it.
  routine_ = sw::Routines::Run(PreloaderRoutine(), sw::Segment::Update, gameObject());
}

sw::Routine PreloaderSceneModel::PreloaderRoutine() {
  sw::Log::Info("[Preloader] Waiting " + std::to_string(static_cast<int>(kWaitSeconds)) + " s before loading " +
                SceneLabelName(nextSceneLabel));
  co_await sw::WaitSeconds(kWaitSeconds);
  // With no services nobody would report, so this call counts one itself: 1 >= 0 loads the scene.
  if (InitializeManagers.empty()) HandleManagerInitialized();
  // A copy, because the list may change while the loop is suspended between frames.
  std::vector<IInitializable*> services = InitializeManagers;
  for (IInitializable* service : services) {
    // Subscribed before Initialize, so a service that reports from inside that call is still
    // counted.
    connections_.emplace_back(service->OnInitialized.Subscribe([this] { HandleManagerInitialized(); }));
    try {
      service->Initialize();
    } catch (const std::exception& e) {
      sw::Log::Error(std::string("INIT ERROR! msg: ") + e.what());
      // A service that throws counts as reported; otherwise the total would fall short and the
      // screen would stay.
      HandleManagerInitialized();
    }
    co_await sw::NextFrame();
  }
}

void PreloaderSceneModel::HandleManagerInitialized() {
  ++InitializedCounter;
  if (InitializedCounter >= static_cast<int>(InitializeManagers.size())) LoadNextScene();
}

void PreloaderSceneModel::LoadNextScene() {
  if (GameManager* root = GameManager::Instance()) root->LoadTargetScene(nextSceneLabel);
}

float PreloaderSceneModel::WaitedSeconds() const { return startTime_ < 0 ? 0.0f : sw::Time::time() - startTime_; }

float PreloaderSceneView::Progress() const {
  auto* model = GetModel<PreloaderSceneModel>();
  if (!model) return 0.0f;
  // At 0.5 s the bar shows 0.25, at 1.75 s 0.75, and from 2.5 s it is full.
  float waited = model->WaitedSeconds() / PreloaderSceneModel::kWaitSeconds;
  // The first half of the bar is the wait, the second the scene switch (which
  // itself waits about 1.3 s more before the game scene appears).
  float t = waited <= 1.0f ? waited * 0.5f : 0.5f + 0.5f * std::min(1.0f, (waited - 1.0f) / 1.5f);
  return std::min(t, 1.0f);
}

void PreloaderSceneView::Initialize() {
  UIView::Initialize();
  // The title breathes while the game loads.
  if (title) sw::DOScale(title.Get(), 1.06f, 0.6f).SetEase(sw::Ease::InOutSine).SetLoops(-1, sw::LoopType::Yoyo);
}

void PreloaderSceneView::Update() {
  if (loadingBar) loadingBar->SetFillAmount(Progress());
}
