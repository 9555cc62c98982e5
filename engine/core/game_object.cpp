/*
 * Creates game objects, finds them, and hands activation, ownership and destruction to the engine.
 * An object is wired to its transform, parent and scene before it is registered. Lookups walk the
 * engine's object list, skipping inactive objects and those already flagged by Destroy.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sw {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  auto transform = std::unique_ptr<Transform>(new Transform());
  go->transform_ = transform.get();
  transform->gameObject_ = go;
  transform->transform_ = transform.get();
  transform->SetName(go->name());
  go->components_.push_back(std::move(transform));
  // Remembered per object, so that Attach leaves the hooks of a template's components to EndBuild.
  go->building_ = EngineInternal::building();
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->scene_ = parent->gameObject()->scene();
    // A child made under an inactive parent starts inactive itself.
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    go->scene_ = EngineInternal::activeScene();
  }
  EngineInternal::RegisterObject(go, std::move(owned));
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->transform_ = transform_;
  c->SetName(name());
  components_.push_back(std::move(component));
  // Refreshed last, since hooks may use the object and transform pointers set above.
  if (!building_) EngineInternal::RefreshComponent(*c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  EngineInternal::RefreshSubtree(*this);
}

// With duplicate tags the earliest created object wins; null if none matches.
GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (GameObject* go : Engine::Get().objects())
    if (go && go->activeInHierarchy() && go->tag_ == tag && !go->IsMarkedForDestroy()) return go;
  return nullptr;
}

// Appends in creation order; whatever `out` already holds stays.
void GameObject::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) {
  for (GameObject* go : Engine::Get().objects())
    if (go && go->activeInHierarchy() && go->tag_ == tag && !go->IsMarkedForDestroy()) out.push_back(go);
}

GameObject* GameObject::Find(const std::string& name) {
  for (GameObject* go : Engine::Get().objects())
    if (go && go->activeInHierarchy() && go->name() == name && !go->IsMarkedForDestroy()) return go;
  return nullptr;
}

void Destroy(Object* object) {
  if (!object || object->markedForDestroy_) return;
  if (auto* t = dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead (" + t->name() + ")");
    return;
  }
  // Set at once, so lookups miss the object for the rest of the frame and a second Destroy returns
  // early instead of queueing it twice.
  object->markedForDestroy_ = true;
  EngineInternal::MarkDestroy(object);
}

void DestroyImmediate(Object* object) {
  if (!object) return;
  // A Transform matches neither branch and is ignored without a log message.
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    EngineInternal::DestroyNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object); c && !dynamic_cast<Transform*>(c)) {
    EngineInternal::DestroyComponentNow(c);
  }
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only a root can move, because a child takes its scene from its parent.
  if (object->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects (" + object->name() + ")");
    return;
  }
  Transform::SetSceneOfTree(object->transform(), EngineInternal::persistentScene());
}

}  // namespace sw
