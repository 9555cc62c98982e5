// The console's templates: the manager ("TAVCheatsManager", with the log
// viewer) and its menu ("GUI/TAVCheatsGUI": panels, rows and one input field
// per parameter type), and the start-up hook that creates the console where
// nothing spawned it.
#pragma once

namespace content {

inline constexpr const char* kCheatsManagerTemplateName = "TAVCheatsManager";

void RegisterCheatsContent();

}  // namespace content
