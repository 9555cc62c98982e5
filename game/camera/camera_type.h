// The slots the game's cameras register under with the camera scene manager.
#pragma once

enum CameraType : int { ROAD = 0, JUMP_VIEW = 1, TERRAIN = 2 };
