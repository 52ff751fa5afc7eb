# The whole product driven from a test program of its own under Wine and Xvfb, the way an
# administrator meets it: against the central servers of the native build (fixture
# central_servers) and a web information service where the product's base address points
# (fixture e2e_webinfo).
set(PX3_NATIVE_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/native CACHE PATH
    "The native build whose servers the Windows tests meet")
px3_test_servers(e2e_webinfo SCRIPT ${CMAKE_CURRENT_LIST_DIR}/e2e_webinfo
  ARGS ${PX3_NATIVE_BUILD_DIR}/tools/webinfo-service/webinfo-service
       ${PX3_WEB_SERVICE_BASE_ADDRESS})
px3_test(e2e_win32 LIBS px3_win32_driver SERVERS central_servers e2e_webinfo)
target_link_libraries(test_e2e_win32 PRIVATE ws2_32)
# The product's windows share one virtual display and the desktop: one such program at a time.
set_tests_properties(test_e2e_win32 test_ui_win32 PROPERTIES RESOURCE_LOCK product_windows)

# The desktop shortcut that the product made, read back by Debian's lnkinfo.
set_property(TEST test_e2e_win32 APPEND PROPERTY FIXTURES_SETUP e2e_shell_links)
add_test(NAME test_e2e_shortcut_lnkinfo
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../platform_services_win32/check_shell_links
          ${CMAKE_CURRENT_BINARY_DIR}/ui_clients/e2e_shortcut_links)
set_tests_properties(test_e2e_shortcut_lnkinfo PROPERTIES FIXTURES_REQUIRED e2e_shell_links)
