/*
 * Recomputes the canvas's match value from the current window size on every refresh, so a resize
 * or rotation needs no event of its own.
 */
#include "game/ui/canvas_expand_fit.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"

float CanvasExpandFit::MatchFor(float referenceWidth, float referenceHeight, int screenWidth, int screenHeight) {
  if (referenceWidth <= 0 || referenceHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return 0.0f;
  // Wider than the reference's shape: the height is the tighter side.
  const float screenAspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  // Against 1080x1920 (0.5625), a 1536x2048 screen (0.75) gives 1 and a 1080x2400 one (0.45) gives
  // 0.
  return screenAspect > referenceWidth / referenceHeight ? 1.0f : 0.0f;
}

void CanvasExpandFit::Refresh() {
  if (sw::Canvas* canvas = GetComponent<sw::Canvas>())
    canvas->matchWidthOrHeight = MatchFor(canvas->referenceResolution.x, canvas->referenceResolution.y,
                                          sw::Screen::width(), sw::Screen::height());
}
