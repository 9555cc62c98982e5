/*
 * Checks that SIGTERM, SIGINT and SIGHUP end the headless loop through the normal quit path, with
 * the shutdown hook running before the components hear of the quit. The tests raise real signals
 * in their own process; the signal is only noted at first, and QuitOnSignal later turns the note
 * into a quit request. The noted signal and the witness counts outlive a single run, so they are
 * cleared before each one.
 */
#include "engine/platform/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/app_loop.h"
#include "tests/support/engine_fixture.h"

namespace sw::test {
namespace {

// Stands for the lifecycle manager: the quit path is where the game saves.
class QuitWitness : public Component {
 public:
  // Static, so the counts can still be read after shutdown, without a pointer to the component.
  static inline int quits = 0;
  static inline int disables = 0;

 protected:
  void OnApplicationQuit() override { ++quits; }
  void OnDisable() override { ++disables; }
};

class QuitSignalsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must come before any raise: by default each of these signals ends the process, and the test
    // program with it.
    QuitSignals::Install();
    QuitSignals::ResetForTests();
    QuitWitness::quits = QuitWitness::disables = 0;
  }
  void TearDown() override {
    // Otherwise a signal noted here would still stand when the next test starts.
    QuitSignals::ResetForTests();
    EngineTest::TearDown();
  }
};

TEST_F(QuitSignalsTest, EachQuitSignalEndsTheHeadlessLoopThroughTheQuitPath) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(QuitSignals::Name(signal));
    // The previous pass ended in a quit, so the engine needs a fresh start as well as the signal
    // and the counts.
    Engine::Get().Reset();
    QuitSignals::ResetForTests();
    QuitWitness::quits = QuitWitness::disables = 0;
    GameObject::Create("Lifecycle")->AddComponent<QuitWitness>();
    ScopedLogCapture capture;

    LoopOptions loop;
    // Only an upper limit: a return of 3 shows that the signal ended the loop, not the frame
    // count.
    loop.frames = 1000;
    loop.afterFrame = [signal](int frame) {
      if (frame == 3) ::raise(signal);  // the process goes on: the handler only notes it
    };
    // No run can report -1 frames, so a hook that was never called would show.
    int before = -1;
    loop.beforeShutdown = [&](int framesRun) {
      before = framesRun;
      EXPECT_EQ(QuitWitness::quits, 0) << "the report and the last picture come before the saves";
    };
    EXPECT_EQ(AppLoop::RunHeadless(loop), 3) << "no frame after the one the signal arrived in";
    EXPECT_EQ(before, 3);
    EXPECT_EQ(QuitSignals::Received(), signal);
    EXPECT_EQ(QuitWitness::quits, 1) << "OnApplicationQuit ran: the quit saves";
    EXPECT_EQ(QuitWitness::disables, 1);
    EXPECT_TRUE(
        capture.sink().Contains(std::string("[APP] ") + QuitSignals::Name(signal) + " received: saving and quitting"));
  }
}

TEST_F(QuitSignalsTest, ASecondSignalIsNotedOnceAndKeepsTheFirstName) {
  ScopedLogCapture capture;
  EXPECT_FALSE(QuitSignals::QuitOnSignal()) << "nothing received yet";
  EXPECT_FALSE(Application::quitRequested());
  ::raise(SIGHUP);
  ::raise(SIGTERM);
  // raise returns after the handler has run, so both signals have arrived by now. Asking twice
  // must give the same answer without logging again.
  EXPECT_TRUE(QuitSignals::QuitOnSignal());
  EXPECT_TRUE(QuitSignals::QuitOnSignal());
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(QuitSignals::Received(), SIGHUP);
  int lines = 0;
  for (const LogEntry& e : capture.sink().entries)
    lines += e.text.find("received: saving and quitting") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(QuitSignalsTest, WithoutASignalTheLoopRunsItsFramesAndStillCallsTheEndHook) {
  LoopOptions loop;
  loop.frames = 5;
  int before = -1;
  loop.beforeShutdown = [&](int framesRun) { before = framesRun; };
  EXPECT_EQ(AppLoop::RunHeadless(loop), 5);
  EXPECT_EQ(before, 5);
  EXPECT_EQ(QuitSignals::Received(), 0);
}

}  // namespace
}  // namespace sw::test
