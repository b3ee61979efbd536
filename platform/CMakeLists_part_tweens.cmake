# Tweens: ease curves and the pooled tween manager.
set(PLATFORM_TWEENS_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/tweens/ease.cpp
  ${CMAKE_SOURCE_DIR}/platform/tweens/tween_manager.cpp
)
# tween_alloc_test.cpp replaces the global operator new (counting only inside its own test,
# plain malloc/free otherwise); no other test file may replace it in the same program.
set(PLATFORM_TWEENS_TESTS
  ${CMAKE_SOURCE_DIR}/tests/platform/ease_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/tween_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/tween_alloc_test.cpp
)
