// The console's own controller-model-view base, the same contract as the
// game's screens (game/ui/ui_screen.h) but a hierarchy of its own: the
// controller initialises model then view on its first frame, attaches them
// when enabled and detaches them when disabled.
#pragma once

#include "engine/core/game_object.h"

class TAVUIModel;
class TAVUIView;
class TAVUIController;

class TAVUIModel : public sw::Component {
 public:
  virtual void Initialize() {}
  virtual void AttachEvents() {}
  virtual void DettachEvents() {}
  template <typename T>
  T* GetView() const {
    return dynamic_cast<T*>(GetComponent<TAVUIView>());
  }
};

class TAVUIView : public sw::Component {
 public:
  virtual void Initialize() {}
  virtual void AttachEvents() {}
  virtual void DettachEvents() {}
  template <typename T>
  T* GetModel() const {
    return dynamic_cast<T*>(GetComponent<TAVUIModel>());
  }
  template <typename T>
  T* GetController() const {
    return dynamic_cast<T*>(GetComponent<TAVUIController>());
  }
};

class TAVUIController : public sw::Component {
 public:
  sw::Ref<TAVUIModel> model;
  sw::Ref<TAVUIView> view;

  virtual void Initialize() {
    if (model) model->Initialize();
    if (view) view->Initialize();
  }
  virtual void AttachEvents() {
    if (model) model->AttachEvents();
    if (view) view->AttachEvents();
  }
  virtual void DettachEvents() {
    if (model) model->DettachEvents();
    if (view) view->DettachEvents();
  }
  /// Destroys the window's object.
  void DestroyGUIWindow() { sw::Destroy(gameObject()); }

  template <typename T>
  T* GetModel() const {
    return dynamic_cast<T*>(model.Get());
  }
  template <typename T>
  T* GetView() const {
    return dynamic_cast<T*>(view.Get());
  }

 protected:
  void Start() override { Initialize(); }
  void OnEnable() override { AttachEvents(); }
  void OnDisable() override { DettachEvents(); }
};
