// Managed routines: routines of a component that survive it being disabled
// and enabled again. Each entry keeps its worker (the routine doing the
// work); disabling stops everything, enabling starts every entry again, and
// a restarted worker continues after the last step it completed (a wait it
// was in is dropped).
//
//   StartManagedCoroutine(BlinkHint());   // from a screen, a button, ...
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/routines/routine.h"

/// One managed routine: the worker and the wrapper routine running it now.
class SmartCoroutine {
 public:
  explicit SmartCoroutine(sw::Routine worker) : worker_(std::move(worker)) {}

  /// The wrapper routine running this entry, or an empty handle.
  const sw::Routine& ManagedCoroutine() const { return managed_; }
  void SetCoroutine(sw::Routine handle) { managed_ = std::move(handle); }
  const sw::Routine& WorkerHandler() const { return worker_; }
  bool WorkerEqual(const sw::Routine& worker) const { return worker_ == worker; }

 private:
  sw::Routine managed_;
  sw::Routine worker_;
};

class UIRoutineBehavior : public sw::Component {
 public:
  const std::vector<SmartCoroutine>& CoroutineCollection() const { return coroutines_; }

  /// Registers the worker (replacing an entry of the same worker), stops
  /// every routine of this component and starts the worker when the object
  /// is active; the other entries wait for the next refresh.
  void StartManagedCoroutine(sw::Routine worker);
  /// Starts every registered entry that is not running.
  void RefreshAllManagedCoroutines();
  /// Stops every routine of this component; the entries stay registered.
  void SuspendManagedCorutines();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Forgets the worker's entry (stopping it) if it is still registered.
  void RemoveCoroutineByWorker(const sw::Routine& worker);

 private:
  void TryStartManagedCoroutine(const sw::Routine& worker);
  sw::Routine ManagedCoroutine(sw::Routine worker);
  void RemoveManagedCoroutine(const sw::Routine& worker);
  SmartCoroutine* TryGetSmartCoroutine(const sw::Routine& worker);

  std::vector<SmartCoroutine> coroutines_;
};
