# Helpers shared by every folder: one library per folder, one test
# executable per folder, the same warnings and sanitizer flags everywhere.

set(SWARMWAY_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

add_library(swarmway_options INTERFACE)
target_compile_options(swarmway_options INTERFACE -Wall -Wextra)
target_include_directories(swarmway_options INTERFACE ${SWARMWAY_ROOT})
target_compile_definitions(swarmway_options INTERFACE
  SWARMWAY_SOURCE_DIR="${SWARMWAY_ROOT}"
  $<$<CONFIG:Debug>:SWARMWAY_DEBUG=1>)
# Only the few targets that read the cheats switch get it, so every other
# object is compiled the same way with or without the console and the
# player's build reuses them from the compiler cache.
add_library(swarmway_cheats_switch INTERFACE)
if(SWARMWAY_CHEATS)
  target_compile_definitions(swarmway_cheats_switch INTERFACE SWARMWAY_CHEATS=1)
endif()
if(SWARMWAY_SANITIZE)
  target_compile_options(swarmway_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(swarmway_options INTERFACE -fsanitize=address,undefined)
  if(SWARMWAY_LIBFUZZER)
    # clang 14 cannot place UBSan's function-type check beside the fuzzer's
    # coverage in a coroutine's split parts ("Cannot represent a difference
    # across sections"): the fuzz build leaves that one check out.
    target_compile_options(swarmway_options INTERFACE -fno-sanitize=function)
  endif()
endif()

# sw_library(<target> SOURCES ... [DEPS ...])
function(sw_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # Header-only so far.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE swarmway_options ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC swarmway_options ${ARG_DEPS})
endfunction()

# sw_tests(<target> SOURCES ... [DEPS ...]): a GoogleTest executable whose
# cases CTest lists one by one. Tests run from the source root so they can
# read assets/ and tests/fixtures/.
function(sw_tests target)
  if(NOT SWARMWAY_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "${target}: no test sources yet, skipped")
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE swarmway_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Test code is mostly test-macro expansions; optimising it hard buys no
  # speed (the game's libraries stay fully optimised) and costs a quarter of
  # its compile time.
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  gtest_discover_tests(${target} WORKING_DIRECTORY ${SWARMWAY_ROOT}
    DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "SWARMWAY_TEST=1")
endfunction()
