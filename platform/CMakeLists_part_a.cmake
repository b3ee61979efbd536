# Serialization, preferences, resources, log, random numbers, analytics and haptics.
set(PLATFORM_A_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/log/log.cpp
  ${CMAKE_SOURCE_DIR}/platform/random/random.cpp
  ${CMAKE_SOURCE_DIR}/platform/serialization/base64.cpp
  ${CMAKE_SOURCE_DIR}/platform/serialization/cbor_writer.cpp
  ${CMAKE_SOURCE_DIR}/platform/serialization/cbor_shape.cpp
  ${CMAKE_SOURCE_DIR}/platform/storage/memory_preferences.cpp
  ${CMAKE_SOURCE_DIR}/platform/resources/resources.cpp
  ${CMAKE_SOURCE_DIR}/platform/feedback/analytics.cpp
  ${CMAKE_SOURCE_DIR}/platform/feedback/haptics.cpp
)
if(EMSCRIPTEN)
  # The browser keeps preferences in localStorage; there is no SQLite in the web build.
  list(APPEND PLATFORM_A_SOURCES ${CMAKE_SOURCE_DIR}/platform/storage/web_preferences.cpp)
else()
  list(APPEND PLATFORM_A_SOURCES ${CMAKE_SOURCE_DIR}/platform/storage/sqlite_preferences.cpp)
endif()

set(PLATFORM_A_TESTS
  ${CMAKE_SOURCE_DIR}/tests/platform/base64_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/record_io_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/serialization_alloc_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/preferences_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/preferences_readonly_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/log_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/random_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/feedback_test.cpp
)
