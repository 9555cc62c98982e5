/*
 * Answers time, application and screen queries from two state blocks the engine holds, reached
 * through T() and A(), so a read gives the current value and no copy is kept here. Setters write
 * the same blocks and do nothing else; a few clamp their input first. The real-time rule is the
 * one thing stored here, as a plain function pointer.
 */
#include "engine/core/time.h"

#include "engine/core/engine_internal.h"

namespace sw {

static Engine::TimeState& T() { return EngineInternal::time(); }
static Engine::AppState& A() { return EngineInternal::app(); }

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// Zero, negative and NaN input all fail the comparison and become 0.0001, so a step set here is
// above zero.
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
// Switches clocks together with deltaTime, so code in a physics step sees a time and a delta that
// match.
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::realtimeSinceStartup() { return T().realtime; }
int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime = seconds; }

namespace {
bool (*realTimeRule)(const Object*) = nullptr;
}  // namespace

// The checks run left to right, so an installed rule is not called with a null object.
bool Time::RunsOnRealTime(const Object* object) { return object && realTimeRule && realTimeRule(object); }
void Time::SetRealTimeRule(bool (*rule)(const Object*)) { realTimeRule = rule; }

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
int Application::vSyncCount() { return A().vSyncCount; }
void Application::SetVSyncCount(int count) { A().vSyncCount = count; }
bool Application::isHeadless() { return A().headless; }
bool Application::isPlaying() { return A().playing; }
void Application::Quit() { A().quitRequested = true; }
bool Application::quitRequested() { return A().quitRequested; }

int Screen::width() { return A().screenWidth; }
int Screen::height() { return A().screenHeight; }
float Screen::dpi() { return A().dpi; }
void Screen::SetSize(int width, int height) {
  A().screenWidth = width;
  A().screenHeight = height;
}

}  // namespace sw
