# The web build with Debian's Emscripten (configured through the "wasm" preset).

# Without this a thrown exception ends the program, and a damaged save must be moved aside instead.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Its libc++ has only the experimental coroutine header, which clang 14 warns is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# nlohmann-json is headers only: put just its folder on the include path, since the rest of the host's
# /usr/include would shadow the wasm system headers.
find_path(PLUMVANE_NLOHMANN_ROOT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PLUMVANE_NLOHMANN_ROOT)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(PLUMVANE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${PLUMVANE_HOST_HEADERS})
if(NOT EXISTS ${PLUMVANE_HOST_HEADERS}/nlohmann)
  file(CREATE_LINK ${PLUMVANE_NLOHMANN_ROOT}/nlohmann ${PLUMVANE_HOST_HEADERS}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PLUMVANE_HOST_HEADERS})

# Programs that node runs on the real files of the machine: the headless game and the unit tests.
set(PLUMVANE_NODE_LINK -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
# Node's own fetch would take the wasm file's path for a web address.
set(PLUMVANE_NODE node --no-experimental-fetch)

option(PLUMVANE_WASM_PCH "Precompile the heavy headers of the wasm build" ON)

function(plumvane_web_targets)
  if(PLUMVANE_WASM_PCH)
    foreach(target plumvane_engine plumvane_game)
      target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <string> <vector> <memory> <functional>
        <map> <optional>)
    endforeach()
  endif()
  set_target_properties(plumvane PROPERTIES SUFFIX .js)
  target_link_options(plumvane PRIVATE ${PLUMVANE_NODE_LINK})

  # The page's module: no main, the page calls in once its files and its storage are ready.
  file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/web/*.cpp)
  add_executable(plumvane_web ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp ${web_sources})
  target_link_libraries(plumvane_web PRIVATE plumvane_app)
  set(library ${CMAKE_SOURCE_DIR}/src/backends/web/library_plumvane.js)
  set_target_properties(plumvane_web PROPERTIES SUFFIX .js LINK_DEPENDS ${library})
  set(web_link --no-entry -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -lidbfs.js
    --js-library ${library} -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,stringToUTF8,lengthBytesUTF8
    -sEXPORTED_FUNCTIONS=_malloc,_free --preload-file ${CMAKE_SOURCE_DIR}/data@/data)
  target_link_options(plumvane_web PRIVATE ${web_link})

  # The browser's frame benchmark (bench/web/frame.mjs): the same page on the fullest world.
  add_executable(plumvane_web_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/WebBench.cpp ${web_sources})
  target_include_directories(plumvane_web_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(plumvane_web_bench PRIVATE plumvane_app)
  set_target_properties(plumvane_web_bench PROPERTIES SUFFIX .js LINK_DEPENDS ${library})
  target_link_options(plumvane_web_bench PRIVATE ${web_link})

  # The bundle: the page, the wasm, the data, the art and the font in build/web.
  add_custom_target(plumvane_bundle ALL
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-bundle ${CMAKE_BINARY_DIR} ${PLUMVANE_WEB_BUNDLE}
    DEPENDS plumvane_web VERBATIM)
  set_property(TARGET plumvane_bundle APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${PLUMVANE_WEB_BUNDLE})

  if(PLUMVANE_TESTS)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # The engine and game tests: the app's and the desktop backend's start processes or open windows.
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine/*.cpp
      ${CMAKE_SOURCE_DIR}/tests/game/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
    list(FILTER test_sources EXCLUDE REGEX ".*/GameProcess\\.cpp$")  # it starts the native game
    add_executable(plumvane_tests ${test_sources})
    target_include_directories(plumvane_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(plumvane_tests PRIVATE plumvane_app gtest gtest_main)
    target_compile_definitions(plumvane_tests PRIVATE PLUMVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(plumvane_tests PROPERTIES SUFFIX .js)
    # Linked without binaryen's optimisation (the code is optimised as it is compiled): on 2 cores that
    # pass took 40 s of the build, alone on one core, and saved 12 s of the tests' run.
    target_link_options(plumvane_tests PRIVATE ${PLUMVANE_NODE_LINK} -O1)
    # gtest's and nlohmann-json's headers are most of what each test file costs to compile.
    if(PLUMVANE_WASM_PCH)
      target_precompile_headers(plumvane_tests PRIVATE <gtest/gtest.h> <nlohmann/json.hpp> <string> <vector>
        <memory> <functional> <map> <optional>)
    endif()
    add_test(NAME wasm.unit_tests COMMAND ${PLUMVANE_NODE} $<TARGET_FILE:plumvane_tests> --gtest_brief=1)

    if(PLUMVANE_NATIVE_BINARY)
      add_test(NAME wasm.bot_minute COMMAND ${CMAKE_SOURCE_DIR}/tests/web/bot-minute
        ${PLUMVANE_NATIVE_BINARY} $<TARGET_FILE:plumvane>)
    endif()
    add_test(NAME web.phone COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/phone.mjs ${PLUMVANE_WEB_BUNDLE})
    set_tests_properties(web.phone PROPERTIES TIMEOUT 300)
  endif()
endfunction()
