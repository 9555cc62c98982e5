// Dear ImGui over the game, for developer tools (the cheat console, the log
// viewer). It reads the engine's input and screen size, and the GL renderer
// draws it over the finished frame (in windows, off-screen pictures and
// screenshots); headless it is built each frame but drawn nowhere.
//
//   if (sw::DebugGui::BeginFrame()) {
//     ImGui::Begin("Tools"); ... ImGui::End();
//   }
//
// Rules a caller must know:
// - BeginFrame opens this frame's ImGui frame on its first call; later calls
//   in the same frame only answer true. The render phase closes the frame, so
//   ImGui calls belong in Update or LateUpdate hooks.
// - Nothing is drawn, and no ImGui state is made, in a frame nobody opened.
// - Main thread only. Nothing is written to disk (no imgui.ini).
#pragma once

namespace sw {

class DebugGui {
 public:
  /// Opens (once per frame) the ImGui frame; false only when ImGui cannot run.
  static bool BeginFrame();
  /// True while an ImGui frame is open.
  static bool IsFrameOpen();
  /// Ends the open frame now (the render phase does this by itself).
  static void EndFrame();
  /// Drops the ImGui context and the painter (tests; the next BeginFrame makes new ones).
  static void Shutdown();
};

}  // namespace sw
