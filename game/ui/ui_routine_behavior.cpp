#include "game/ui/ui_routine_behavior.h"

#include <algorithm>

#include "engine/core/game_object.h"

void UIRoutineBehavior::StartManagedCoroutine(sw::Routine worker) {
  if (!worker.valid()) return;
  if (TryGetSmartCoroutine(worker)) RemoveManagedCoroutine(worker);
  sw::Routines::StopAll(this);
  coroutines_.emplace_back(worker);
  TryStartManagedCoroutine(worker);
}

void UIRoutineBehavior::RefreshAllManagedCoroutines() {
  // Workers may finish at once (their entry goes) or start further managed
  // routines while this runs: walk a copy and look each one up again.
  std::vector<sw::Routine> workers;
  workers.reserve(coroutines_.size());
  for (const SmartCoroutine& entry : coroutines_) workers.push_back(entry.WorkerHandler());
  for (const sw::Routine& worker : workers) TryStartManagedCoroutine(worker);
}

void UIRoutineBehavior::SuspendManagedCorutines() { sw::Routines::StopAll(this); }

void UIRoutineBehavior::OnEnable() { RefreshAllManagedCoroutines(); }

void UIRoutineBehavior::OnDisable() { sw::Routines::StopAll(this); }

void UIRoutineBehavior::TryStartManagedCoroutine(const sw::Routine& worker) {
  SmartCoroutine* entry = TryGetSmartCoroutine(worker);
  if (!entry || !gameObject() || !gameObject()->activeInHierarchy()) return;
  // An entry still running is left alone: a second wrapper would step the
  // same worker twice.
  if (entry->ManagedCoroutine().IsRunning()) return;
  sw::Routine handle = sw::Routines::Start(this, ManagedCoroutine(worker));
  // The worker may have ended (and its entry gone) inside Start.
  if (SmartCoroutine* still = TryGetSmartCoroutine(worker); still && handle.IsRunning()) still->SetCoroutine(handle);
}

sw::Routine UIRoutineBehavior::ManagedCoroutine(sw::Routine worker) {
  co_await worker;
  RemoveCoroutineByWorker(worker);
}

void UIRoutineBehavior::RemoveCoroutineByWorker(const sw::Routine& worker) {
  if (TryGetSmartCoroutine(worker)) RemoveManagedCoroutine(worker);
}

void UIRoutineBehavior::RemoveManagedCoroutine(const sw::Routine& worker) {
  auto it = std::find_if(coroutines_.begin(), coroutines_.end(),
                         [&](const SmartCoroutine& e) { return e.WorkerEqual(worker); });
  if (it == coroutines_.end()) return;
  sw::Routine handle = it->ManagedCoroutine();
  coroutines_.erase(it);
  if (handle.valid()) sw::Routines::Stop(handle);
}

SmartCoroutine* UIRoutineBehavior::TryGetSmartCoroutine(const sw::Routine& worker) {
  for (SmartCoroutine& entry : coroutines_)
    if (entry.WorkerEqual(worker)) return &entry;
  return nullptr;
}
