// The scene vocabulary: a scene has exactly one label, a manager's scene
// membership is a bit set of labels.
#pragma once

#include <string>

enum SceneLabel : int {
  NO_SET = 1,
  MAIN_MENU = 2,
  GAME = 4,
  SCENARIO_EDITOR = 8,
  PRELOADER_SCENE = 16,
};

/// "GAME", "PRELOADER_SCENE", ...; a combination is joined with ", ", 0 is "0".
std::string SceneLabelName(int label);
