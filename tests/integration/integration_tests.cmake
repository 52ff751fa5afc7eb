# The session's integration tests meet our central servers, started once for the executable by
# the fixture central_servers: natively the server of this build; in the Windows build the server
# of the native build, which the Windows test program under Wine reaches over loopback.
if(CMAKE_CROSSCOMPILING)
  set(PX3_NATIVE_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/native CACHE PATH
      "The native build whose servers the Windows tests meet")
  set(central_server_program ${PX3_NATIVE_BUILD_DIR}/tools/central-server/central-server)
else()
  set(central_server_program ${CMAKE_BINARY_DIR}/tools/central-server/central-server)
endif()

px3_test_servers(central_servers SCRIPT ${CMAKE_CURRENT_LIST_DIR}/central_servers
  ARGS ${central_server_program})
px3_test(integration LIBS px3_messaging SERVERS central_servers)
if(NOT CMAKE_CROSSCOMPILING)
  add_dependencies(test_integration central-server)
endif()

# The wizard's logic, driven through a fake view, with its session meeting the same servers.
if(NOT CMAKE_CROSSCOMPILING)
  px3_test(controller LIBS px3_app SERVERS central_servers)
  add_dependencies(test_controller central-server)
endif()
