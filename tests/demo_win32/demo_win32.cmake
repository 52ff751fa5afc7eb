# The demo's scripted administrator (scripts/demo runs it without a display): a Windows program
# that drives the product through the whole wizard from another process.
add_executable(demo_walk
  ${CMAKE_CURRENT_LIST_DIR}/demo_walk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenshot_requests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/walk_support.cpp)
target_link_libraries(demo_walk PRIVATE px3_win32_driver)
px3_warnings(demo_walk)
