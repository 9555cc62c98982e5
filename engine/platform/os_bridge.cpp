#include "engine/platform/os_bridge.h"

#include <algorithm>

namespace sw {

namespace {
// Null until SetCurrent is called; only the pointer is stored, so the bridge must outlive its use
// here.
OsBridge*& Slot() {
  static OsBridge* current = nullptr;
  return current;
}
}  // namespace

OsObject AsObject(const OsValue& value) {
  const OsObject* object = std::get_if<OsObject>(&value);
  return object ? *object : OsObject{};
}

OsBridge* OsBridge::Current() { return Slot(); }
void OsBridge::SetCurrent(OsBridge* bridge) { Slot() = bridge; }

OsObject RecordingOsBridge::GetClass(std::string_view className) {
  calls_.push_back({"GetClass", {}, std::string(className), {}});
  // A repeated name gets the same object back, which lets ClassName map an object to its name.
  for (auto& [name, object] : classes_)
    if (name == className) return object;
  OsObject cls = Fresh();
  classes_.emplace_back(std::string(className), cls);
  return cls;
}

OsObject RecordingOsBridge::CurrentActivity() {
  calls_.push_back({"CurrentActivity", {}, "currentActivity", {}});
  return hasActivity ? activity_ : OsObject{};
}

OsObject RecordingOsBridge::NewObject(OsObject cls, std::vector<OsValue> args) {
  calls_.push_back({"NewObject", cls, ClassName(cls), std::move(args)});
  return Fresh();
}

OsValue RecordingOsBridge::CallMethod(OsObject target, std::string_view method, std::vector<OsValue> args) {
  if (method == "getSystemService") {
    const std::string* name = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
    // Looked up before the call is recorded, because name points into args and args is moved away
    // there.
    bool known = name && std::find(services.begin(), services.end(), *name) != services.end();
    calls_.push_back({"CallMethod", target, std::string(method), std::move(args)});
    return known ? OsValue(Fresh()) : OsValue();
  }
  calls_.push_back({"CallMethod", target, std::string(method), std::move(args)});
  return Fresh();
}

OsValue RecordingOsBridge::CallStatic(OsObject cls, std::string_view method, std::vector<OsValue> args) {
  calls_.push_back({"CallStatic", cls, std::string(method), std::move(args)});
  return Fresh();
}

OsValue RecordingOsBridge::GetStaticField(OsObject cls, std::string_view field) {
  calls_.push_back({"GetStaticField", cls, std::string(field), {}});
  // With a class obtained as "Build", field "MODEL" gives the string "Build.MODEL"; a class not
  // obtained through GetClass gives ".MODEL".
  return ClassName(cls) + "." + std::string(field);
}

void RecordingOsBridge::RunOnUiThread(OsObject activity, std::function<void()> task) {
  calls_.push_back({"RunOnUiThread", activity, "runOnUiThread", {}});
  uiTasks_.push_back(std::move(task));
}

int RecordingOsBridge::RunUiTasks() {
  std::vector<std::function<void()>> tasks;
  // Taken out first, so a task that calls RunOnUiThread queues for the next RunUiTasks and does
  // not alter the list being run.
  tasks.swap(uiTasks_);
  for (auto& task : tasks) task();
  return static_cast<int>(tasks.size());
}

std::vector<std::string> RecordingOsBridge::Names(std::string_view kind) const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.kind == kind) out.push_back(c.name);
  return out;
}

// Searches the classes handed out by GetClass; empty when cls is not among them.
std::string RecordingOsBridge::ClassName(OsObject cls) const {
  for (auto& [name, object] : classes_)
    if (object == cls) return name;
  return {};
}

}  // namespace sw
