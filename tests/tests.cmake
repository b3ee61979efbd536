# The test programs, one per layer (few link steps), and the end-to-end tests. Each module's CMake
# file lists its unit tests (PLATFORM_TESTS, FRAMEWORK_TESTS, GAME_TESTS, LEVEL_TESTS, ...).
set(CLOUDACRE_ALLOC_COUNTER ${CMAKE_SOURCE_DIR}/tests/support/alloc_counter.cpp)

add_executable(platform_tests ${PLATFORM_TESTS} ${CLOUDACRE_ALLOC_COUNTER})
target_include_directories(platform_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(platform_tests PRIVATE cloudacre_platform GTest::gtest_main GTest::gmock)
gtest_discover_tests(platform_tests DISCOVERY_TIMEOUT 60)

add_executable(framework_tests ${FRAMEWORK_TESTS} ${CLOUDACRE_ALLOC_COUNTER})
target_link_libraries(framework_tests PRIVATE cloudacre_framework GTest::gtest_main GTest::gmock)
target_include_directories(framework_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(framework_tests DISCOVERY_TIMEOUT 60)

add_executable(game_tests ${GAME_TESTS} ${CLOUDACRE_ALLOC_COUNTER})
target_link_libraries(game_tests PRIVATE cloudacre_game GTest::gtest_main GTest::gmock)
target_include_directories(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(game_tests DISCOVERY_TIMEOUT 60)

add_test(NAME cli_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/cli_test.sh $<TARGET_FILE:cloudacre>)

add_executable(level_tests ${LEVEL_TESTS} ${CLOUDACRE_ALLOC_COUNTER})
target_link_libraries(level_tests PRIVATE cloudacre_app GTest::gtest_main)
target_compile_definitions(level_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(level_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(level_tests DISCOVERY_TIMEOUT 60)

# Real sound through OpenAL Soft: a recording made by its "wave" driver, and a run with no audio
# device. Each test runs with the environment it needs (the library reads it once per process).
add_executable(sound_tests
  ${CMAKE_SOURCE_DIR}/tests/sound/sound_render_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/sound/malloc_counter.cpp
)
target_link_libraries(sound_tests PRIVATE cloudacre_app GTest::gtest_main)
target_compile_definitions(sound_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(sound_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
set(CLOUDACRE_SOUND_DIR ${CMAKE_BINARY_DIR}/sound_render)
file(MAKE_DIRECTORY ${CLOUDACRE_SOUND_DIR})
file(WRITE ${CLOUDACRE_SOUND_DIR}/alsoft.conf
  "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n[wave]\nfile = ${CLOUDACRE_SOUND_DIR}/play.wav\n")
add_test(NAME sound_render COMMAND sound_tests --gtest_filter=SoundRender.*)
set_tests_properties(sound_render PROPERTIES TIMEOUT 120
  ENVIRONMENT "ALSOFT_CONF=${CLOUDACRE_SOUND_DIR}/alsoft.conf;CLOUDACRE_SOUND_WAV=${CLOUDACRE_SOUND_DIR}/play.wav")
add_test(NAME sound_no_device COMMAND sound_tests --gtest_filter=SoundNoDevice.*)
set_tests_properties(sound_no_device PROPERTIES TIMEOUT 120 ENVIRONMENT "ALSOFT_DRIVERS=none")

# The fuzz test: generated saves and levels played on the shipped farm (fixed seed).
add_executable(fuzz_tests ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_test.cpp)
target_link_libraries(fuzz_tests PRIVATE cloudacre_app GTest::gtest_main)
target_compile_definitions(fuzz_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(fuzz_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
foreach(kind Saves Levels)
  add_test(NAME fuzz_${kind} COMMAND fuzz_tests --gtest_filter=FuzzTest.Generated${kind}*)
  set_tests_properties(fuzz_${kind} PROPERTIES TIMEOUT 600 LABELS fuzz
                       ENVIRONMENT "CLOUDACRE_BIN=$<TARGET_FILE:cloudacre>")
endforeach()

add_test(NAME farm_autopilot_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/farm_run_test.sh $<TARGET_FILE:cloudacre>)
add_test(NAME same_run_as_recorded COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/same_run_test.sh $<TARGET_FILE:cloudacre>)

# The renderer's own tests draw in a hidden window (on a virtual display when there is none of
# its own; without any display they skip). The web build has no tests.
add_executable(render_gl_tests ${PLATFORM_GL_TESTS})
target_link_libraries(render_gl_tests PRIVATE cloudacre_gl GTest::gtest_main)
target_include_directories(render_gl_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The text tests load the full fonts, the cut-down ones, and a cut that lacks listed characters.
set(subset_dir "")
set(lacking_dir "")
if(TARGET cloudacre_subset_fonts)
  set(subset_dir ${CLOUDACRE_SUBSET_FONT_DIR})
  set(lacking_dir ${CMAKE_BINARY_DIR}/test_fonts/lacking)
  add_custom_command(OUTPUT ${lacking_dir}/DejaVuSans.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${lacking_dir}
    COMMAND ${CLOUDACRE_PYFTSUBSET} /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --unicodes=U+0020-0050
            --output-file=${lacking_dir}/DejaVuSans.ttf
    DEPENDS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf VERBATIM)
  add_custom_target(cloudacre_test_fonts DEPENDS ${lacking_dir}/DejaVuSans.ttf)
  add_dependencies(render_gl_tests cloudacre_subset_fonts cloudacre_test_fonts)
endif()
target_compile_definitions(render_gl_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  CLOUDACRE_FONT_DIR="${CLOUDACRE_FONT_DIR}" CLOUDACRE_SUBSET_FONT_DIR="${subset_dir}"
  CLOUDACRE_LACKING_FONT_DIR="${lacking_dir}")
find_program(CLOUDACRE_XVFB_RUN xvfb-run)
if(CLOUDACRE_XVFB_RUN)
  set_target_properties(render_gl_tests PROPERTIES CROSSCOMPILING_EMULATOR
                        "${CLOUDACRE_XVFB_RUN};-a;-s;-screen 0 1080x1920x24")
endif()
gtest_discover_tests(render_gl_tests DISCOVERY_TIMEOUT 120)

# The front end (gathering, UI quads) needs no window; it is also tested on the shipped farm.
add_executable(render_frame_tests ${PLATFORM_GL_FRAME_TESTS}
  ${CMAKE_SOURCE_DIR}/tests/platform/render_farm_frame_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_framing_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_hud_test.cpp ${CLOUDACRE_ALLOC_COUNTER})
target_include_directories(render_frame_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(render_frame_tests PRIVATE cloudacre_gl cloudacre_app GTest::gtest_main)
target_compile_definitions(render_frame_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(render_frame_tests DISCOVERY_TIMEOUT 60)

# The window build under Xvfb, and the web build in headless Chromium. The browser test builds the
# web version first (scripts/build-web.sh into build-web/, incremental): allow for a cold build.
add_test(NAME window_end_to_end
         COMMAND ${CMAKE_SOURCE_DIR}/tests/window/window_test.sh $<TARGET_FILE:cloudacre> ${CMAKE_BINARY_DIR}/window_test.png)
set_tests_properties(window_end_to_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
find_program(CLOUDACRE_EMCC emcc)
find_program(CLOUDACRE_NODE node)
find_program(CLOUDACRE_CHROMIUM NAMES chromium chromium-browser)
if(CLOUDACRE_EMCC AND CLOUDACRE_NODE AND CLOUDACRE_CHROMIUM)
  add_test(NAME browser_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/web/tests/run_browser_test.sh)
  # The page as an app: installable, offline, a new build, one tab that plays (install_test.mjs).
  add_test(NAME browser_install_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/web/tests/run_browser_test.sh install_test.mjs)
  # Storage that refuses, no storage, a stalled page (robustness_test.mjs).
  add_test(NAME browser_robustness_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/web/tests/run_browser_test.sh robustness_test.mjs)
  # The time away: a page hidden for hours and shown again, a launch hours later (away_test.mjs).
  add_test(NAME browser_away_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/web/tests/run_browser_test.sh away_test.mjs)
  # One at a time: they build into the same web build dir, and the first one times the page.
  set_tests_properties(browser_end_to_end browser_install_end_to_end browser_robustness_end_to_end
                       browser_away_end_to_end PROPERTIES TIMEOUT 1800
                       ENVIRONMENT "CHROMIUM=${CLOUDACRE_CHROMIUM}" RESOURCE_LOCK web_build)
else()
  message(STATUS "browser test left out: it needs emcc, node and chromium")
endif()
add_test(NAME away_kill_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/away_kill_test.sh $<TARGET_FILE:cloudacre>)
set_tests_properties(away_kill_end_to_end PROPERTIES TIMEOUT 600)
# The desktop install into a fresh prefix, and the Debian package (tests/install/).
add_test(NAME install_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
add_test(NAME package_deb_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_end_to_end package_deb_end_to_end PROPERTIES TIMEOUT 300)
add_test(NAME relaunch_autopilot_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/relaunch_run_test.sh $<TARGET_FILE:cloudacre>)
set_tests_properties(relaunch_autopilot_end_to_end PROPERTIES TIMEOUT 600)
add_test(NAME economy_autopilot_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/economy_run_test.sh $<TARGET_FILE:cloudacre>)
set_tests_properties(economy_autopilot_end_to_end PROPERTIES TIMEOUT 900)
add_test(NAME pacing_autopilot_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/pacing_run_test.sh $<TARGET_FILE:cloudacre>)
set_tests_properties(pacing_autopilot_end_to_end PROPERTIES TIMEOUT 600)
add_test(NAME tutorial_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/tutorial_run_test.sh $<TARGET_FILE:cloudacre>)
set_tests_properties(tutorial_end_to_end PROPERTIES TIMEOUT 600)
add_test(NAME analytics_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/analytics_run_test.sh $<TARGET_FILE:cloudacre>)
set_tests_properties(analytics_end_to_end PROPERTIES TIMEOUT 600)

# The include order between folders (tests/layers/include_order.py declares it), and the check on
# small trees of its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME include_order COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/layers/include_order.py
         --root ${CMAKE_SOURCE_DIR})
add_test(NAME include_order_fixtures COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/layers/include_order_test.py)

# The C++ sources formatted as .clang-format says (scripts/check-format.sh), and the check telling
# a formatted file from one that is not.
add_test(NAME format_check COMMAND ${CMAKE_SOURCE_DIR}/tests/format/format_test.sh)
