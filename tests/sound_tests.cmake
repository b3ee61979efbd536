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
