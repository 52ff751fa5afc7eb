# Tests of the Windows services that need Windows itself (under Wine): the shell, the management
# service and machine identity. The shortcuts that the shell test saves are then read back by
# Debian's lnkinfo.
px3_test(platform_services_win32 LIBS px3_app px3_platform)
set_tests_properties(test_platform_services_win32 PROPERTIES FIXTURES_SETUP shell_links)
add_test(NAME test_shell_links_lnkinfo
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_shell_links
          ${CMAKE_CURRENT_BINARY_DIR}/shell_links/SavesShortcutsForLnkinfo)
set_tests_properties(test_shell_links_lnkinfo PROPERTIES FIXTURES_REQUIRED shell_links)
# Config.ini as the copy-data handler wrote it under Wine, read back by Python's configparser.
set_property(TEST test_platform_services_win32 APPEND PROPERTY FIXTURES_SETUP config_ini)
add_test(NAME test_config_ini_configparser
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_config_ini ${CMAKE_CURRENT_BINARY_DIR}/config_ini/Config.ini)
set_tests_properties(test_config_ini_configparser PROPERTIES FIXTURES_REQUIRED config_ini)
