// The engine showcase, `swarmway --demo`: a road, a few hundred capsule
// members milling about under a count label, gates rolling towards them and
// a confetti burst with a sound each time the crowd passes one. Built from
// the ordinary components, so it doubles as the renderer's smoke test.
#pragma once

namespace sw {

class GameObject;

struct DemoSceneOptions {
  int members = 300;
  bool sound = true;  // plays through Audio::mixer()
};

/// Builds the demo into the active scene and returns its root object.
/// Needs a RenderSystem to be seen; runs (and its particles simulate) without.
GameObject* BuildDemoScene(const DemoSceneOptions& options = {});

}  // namespace sw
