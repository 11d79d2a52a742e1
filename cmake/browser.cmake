# The browser build (emcmake cmake): the engine core and the game compiled to WebAssembly
# with Debian's emscripten, whose own libraries are all there is (no ports, no host
# packages). Included from the top CMakeLists before anything is found.

# Its libc++ (13) has the coroutines only as the draft, which the compiler warns of.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# The JSON reader is header-only: its headers alone, never the host's /usr/include.
set(PW_HOST_INCLUDE "${CMAKE_CURRENT_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${PW_HOST_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${PW_HOST_INCLUDE}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${PW_HOST_INCLUDE}")

set(PW_WITH_SDL OFF CACHE BOOL "" FORCE)
set(PW_BENCH OFF CACHE BOOL "" FORCE)

# The engine core's tests, run under node with the host's files: what 32-bit does to the
# core shows here.
macro(pw_browser_core_tests)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_CURRENT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  enable_testing()
  file(GLOB PW_CORE_TEST_SOURCES CONFIGURE_DEPENDS tests/core/*.cpp)
  add_executable(pw_core_tests ${PW_CORE_TEST_SOURCES})
  target_link_libraries(pw_core_tests PRIVATE pw_game gtest gtest_main)
  target_compile_definitions(pw_core_tests PRIVATE PW_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_options(pw_core_tests PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  add_test(NAME WasmCore COMMAND node --no-experimental-fetch "$<TARGET_FILE:pw_core_tests>")
endmacro()
