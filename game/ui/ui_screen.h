// Screens that live as long as their scene (the HUD, the preloader screen):
// a controller, a model and a view on one scene object. The controller
// receives button presses, the model holds rules and talks to managers, the
// view writes texts and images.
#pragma once

#include "engine/core/game_object.h"

class UIModel;
class UIView;
class UIController;

class UIModel : public sw::Component {
 public:
  virtual void Initialize() {}
  virtual void AttachEvents() {}
  virtual void DettachEvents() {}
  template <typename T>
  T* GetView() const {
    return dynamic_cast<T*>(GetComponent<UIView>());
  }
};

class UIView : public sw::Component {
 public:
  virtual void Initialize() {}
  virtual void AttachEvents() {}
  virtual void DettachEvents() {}
  template <typename T>
  T* GetModel() const {
    return dynamic_cast<T*>(GetComponent<UIModel>());
  }
  template <typename T>
  T* GetController() const {
    return dynamic_cast<T*>(GetComponent<UIController>());
  }
};

class UIController : public sw::Component {
 public:
  /// Set by the screen's template.
  sw::Ref<UIModel> model;
  sw::Ref<UIView> view;
  UIModel* Model() const { return model.Get(); }
  UIView* View() const { return view.Get(); }

  virtual void AttachEvents() {
    if (model) model->AttachEvents();
    if (view) view->AttachEvents();
  }
  virtual void DettachEvents() {
    if (model) model->DettachEvents();
    if (view) view->DettachEvents();
  }
  virtual void Initialize() {
    if (model) model->Initialize();
    if (view) view->Initialize();
  }
  /// Destroys the screen's scene object.
  void DestroyGUIWindow() { sw::Destroy(gameObject()); }

  template <typename T>
  T* GetModel() const {
    return dynamic_cast<T*>(GetComponent<UIModel>());
  }
  template <typename T>
  T* GetView() const {
    return dynamic_cast<T*>(GetComponent<UIView>());
  }

 protected:
  void Start() override { Initialize(); }
  void OnEnable() override { AttachEvents(); }
  void OnDisable() override { DettachEvents(); }
};
