# The windows and the product executable, driven from a test program of their own under Wine and
# Xvfb, beside the central servers of the native build (the fixture central_servers).
px3_test(ui_win32 LIBS px3_win32_driver SERVERS central_servers)
# The version information of the product is read with version.dll.
target_link_libraries(test_ui_win32 PRIVATE version)

# The Config.ini that a copy-data message made the product write, read by Python's configparser.
set_tests_properties(test_ui_win32 PROPERTIES FIXTURES_SETUP ui_config_ini)
add_test(NAME test_ui_config_ini_configparser
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../platform_services_win32/check_config_ini
          ${CMAKE_CURRENT_BINARY_DIR}/ui_clients/copy_data/Config.ini)
set_tests_properties(test_ui_config_ini_configparser PROPERTIES FIXTURES_REQUIRED ui_config_ini)

# The product exports the web information function and nothing else, and imports only DLLs of
# Windows.
add_test(NAME test_product_single_export
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../webinfo/check_single_export ${CMAKE_OBJDUMP}
          $<TARGET_FILE:PX3Maintain>)
add_test(NAME test_product_windows_imports
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_windows_imports ${CMAKE_OBJDUMP}
          $<TARGET_FILE:PX3Maintain>)

# The start-up benchmark drives the product the way these tests do.
add_subdirectory(${PROJECT_SOURCE_DIR}/bench/win32 ${CMAKE_BINARY_DIR}/bench/win32)
