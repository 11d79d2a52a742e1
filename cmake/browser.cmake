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

# The page: the game's module beside the page's own files, in site/ of the build folder,
# ready for any static web host. The scene folder is packed with the module; the page
# hands its pictures (SVG) from there to the browser to rasterise.
macro(pw_browser_page)
  set(PW_SITE "${CMAKE_CURRENT_BINARY_DIR}/site")
  add_executable(pedalworks_web app/web/web_main.cpp)
  target_link_libraries(pedalworks_web PRIVATE pw_game)
  set_target_properties(pedalworks_web PROPERTIES OUTPUT_NAME pedalworks
                                                  RUNTIME_OUTPUT_DIRECTORY "${PW_SITE}")
  target_link_options(pedalworks_web PRIVATE
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORT_NAME=createPedalworks
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall','allocateUTF8','HEAPF32']"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/scenes@/scenes"
    "SHELL:--exclude-file *.md")
  set(PW_FONT /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf)
  # The page's own files, copied on every build (a few kilobytes), then listed.
  add_custom_target(pw_site ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_CURRENT_SOURCE_DIR}/web" "${PW_SITE}"
    COMMAND ${CMAKE_COMMAND} -E copy "${PW_FONT}" "${PW_SITE}/font.otf"
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-comic-neue/copyright
            "${PW_SITE}/font-licence.txt"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/desktop/org.pedalworks.game.svg"
            "${PW_SITE}/icon.svg"
    COMMAND ${CMAKE_COMMAND} -DSITE=${PW_SITE} -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/site_list.cmake"
    VERBATIM)
  add_dependencies(pw_site pedalworks_web)
endmacro()
