# The web information tests meet a webinfo-service process, started once for the executable by
# the fixture webinfo_service: natively the service of this build; in the Windows build the
# service of the native build, which the Windows test program under Wine reaches over loopback.
if(CMAKE_CROSSCOMPILING)
  set(PX3_NATIVE_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/native CACHE PATH
      "The native build whose webinfo-service the Windows web information tests meet")
  set(webinfo_service_program ${PX3_NATIVE_BUILD_DIR}/tools/webinfo-service/webinfo-service)
else()
  set(webinfo_service_program ${CMAKE_BINARY_DIR}/tools/webinfo-service/webinfo-service)
endif()

px3_test_servers(webinfo_service SCRIPT ${CMAKE_CURRENT_LIST_DIR}/webinfo_service
  ARGS ${webinfo_service_program})
px3_test(webinfo LIBS px3_web_info_export px3_webinfo_service SERVERS webinfo_service)
if(NOT CMAKE_CROSSCOMPILING)
  add_dependencies(test_webinfo webinfo-service)
  # The service's limit on the request header, however the header arrives.
  px3_test_servers_launcher(webinfo_service launcher)
  add_test(NAME webinfo_service_header_limit
    COMMAND ${launcher} ${CMAKE_CURRENT_LIST_DIR}/check_header_limit)
  set_tests_properties(webinfo_service_header_limit PROPERTIES FIXTURES_REQUIRED webinfo_service)
endif()

# The Windows executable exports the web information function and nothing else.
if(WIN32)
  add_test(NAME test_webinfo_single_export
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_single_export ${CMAKE_OBJDUMP}
            $<TARGET_FILE:test_webinfo>)
endif()
