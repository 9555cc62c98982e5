// The bridge to the operating system's own classes (on a phone: the Java side
// of Android), as narrow as the game needs it: find a class, make an object,
// call a method or a static method, read a static field, hand a task to the
// OS's UI thread, and the app's current activity.
//
// No bridge is installed on desktop: device services then fall back to their
// logging stand-ins. RecordingOsBridge keeps every call for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

/// An object on the OS side (a class, an activity, a service); id 0 is null.
struct OsObject {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const OsObject&) const = default;
};

/// An argument or a result. int64_t is the OS's 64-bit integer ("long").
using OsValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, OsObject>;

/// The OsObject in `value`, or null.
OsObject AsObject(const OsValue& value);

class OsBridge {
 public:
  virtual ~OsBridge() = default;

  /// The installed bridge, or null where the platform has none.
  static OsBridge* Current();
  /// Installs `bridge` (not owned; null removes it).
  static void SetCurrent(OsBridge* bridge);

  /// Null when the class does not exist.
  virtual OsObject GetClass(std::string_view className) = 0;
  /// The app's running activity; null when there is none (app starting or gone).
  virtual OsObject CurrentActivity() = 0;
  virtual OsObject NewObject(OsObject cls, std::vector<OsValue> args = {}) = 0;
  virtual OsValue CallMethod(OsObject target, std::string_view method, std::vector<OsValue> args = {}) = 0;
  virtual OsValue CallStatic(OsObject cls, std::string_view method, std::vector<OsValue> args = {}) = 0;
  virtual OsValue GetStaticField(OsObject cls, std::string_view field) = 0;
  /// Runs `task` on the OS's UI thread ("runOnUiThread" of the activity); returns at once.
  virtual void RunOnUiThread(OsObject activity, std::function<void()> task) = 0;
};

/// Installs a bridge for one scope and restores the previous one (tests).
class ScopedOsBridge {
 public:
  explicit ScopedOsBridge(OsBridge* bridge) : previous_(OsBridge::Current()) { OsBridge::SetCurrent(bridge); }
  ~ScopedOsBridge() { OsBridge::SetCurrent(previous_); }
  ScopedOsBridge(const ScopedOsBridge&) = delete;
  ScopedOsBridge& operator=(const ScopedOsBridge&) = delete;

 private:
  OsBridge* previous_;
};

/// Keeps every call and answers like a small phone: every class exists, a
/// static field reads as "<Class>.<FIELD>", "getSystemService" returns a
/// service for the names in `services`, other calls return a fresh object.
/// Tasks for the UI thread wait until RunUiTasks().
class RecordingOsBridge : public OsBridge {
 public:
  struct Call {
    std::string kind;  // "GetClass", "CurrentActivity", "NewObject", "CallMethod", "CallStatic",
                       // "GetStaticField", "RunOnUiThread"
    OsObject target;   // the class or object called (null for GetClass / CurrentActivity)
    std::string name;  // class, method or field name
    std::vector<OsValue> args;
  };

  bool hasActivity = true;
  std::vector<std::string> services = {"vibrator"};

  OsObject GetClass(std::string_view className) override;
  OsObject CurrentActivity() override;
  OsObject NewObject(OsObject cls, std::vector<OsValue> args = {}) override;
  OsValue CallMethod(OsObject target, std::string_view method, std::vector<OsValue> args = {}) override;
  OsValue CallStatic(OsObject cls, std::string_view method, std::vector<OsValue> args = {}) override;
  OsValue GetStaticField(OsObject cls, std::string_view field) override;
  void RunOnUiThread(OsObject activity, std::function<void()> task) override;

  /// Runs the waiting UI-thread tasks; returns how many ran.
  int RunUiTasks();
  const std::vector<Call>& calls() const { return calls_; }
  /// Names of the calls of one kind, in order ("CallMethod" gives "getSystemService", "vibrate").
  std::vector<std::string> Names(std::string_view kind) const;
  /// Class name of an object from GetClass (empty for others).
  std::string ClassName(OsObject cls) const;
  OsObject Activity() const { return activity_; }
  void Clear() { calls_.clear(); }

 private:
  OsObject Fresh() { return OsObject{++lastId_}; }
  uint64_t lastId_ = 100;
  OsObject activity_{1};
  std::vector<std::pair<std::string, OsObject>> classes_;
  std::vector<Call> calls_;
  std::vector<std::function<void()>> uiTasks_;
};

}  // namespace sw
