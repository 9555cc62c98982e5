# Dear ImGui from Debian's libimgui-dev (a static library with the core and
# its backends; only the core is used: the engine feeds it input and draws
# it with its own GL code). Needed only when the cheat console is built.
if(SWARMWAY_CHEATS)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  add_library(sw_imgui INTERFACE)
  target_link_libraries(sw_imgui INTERFACE PkgConfig::IMGUI)
endif()
