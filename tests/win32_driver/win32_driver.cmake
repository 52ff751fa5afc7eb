# The driver of the product's windows from another process (tests/win32_driver): it starts the
# product from client folders it makes, reads its windows, presses their buttons and knows the
# texts the windows must show. Wine reaches the build folder through its drive Z:.
file(GLOB win32_driver_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win32_driver/*.cpp)
px3_gbk_sources(win32_driver_sources ${win32_driver_sources})
add_library(px3_win32_driver STATIC ${win32_driver_sources})
target_include_directories(px3_win32_driver PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(px3_win32_driver PUBLIC px3_ui GTest::gtest)
target_compile_definitions(px3_win32_driver PUBLIC PX3_PRODUCT_EXE="Z:$<TARGET_FILE:PX3Maintain>")
add_dependencies(px3_win32_driver PX3Maintain)
px3_warnings(px3_win32_driver)
