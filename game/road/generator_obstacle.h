// GeneratorObstacle: marks an obstacle template for the editor-time road
// generator with its size class.
#pragma once

#include "engine/core/component.h"

enum class ObstacleSize { SMALL = 0, BIG = 1, LARGE = 2 };

class GeneratorObstacle : public sw::Component {
 public:
  ObstacleSize sizeOfObstacle = ObstacleSize::SMALL;
  ObstacleSize SizeOfObstacle() const { return sizeOfObstacle; }
};
