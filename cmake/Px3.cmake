# Build conventions shared by every target of the project.

if(PX3_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(PX3_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  add_link_options(-static)
endif()

# Every warning is an error in our own code.
function(px3_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endfunction()

# Sources named *_zh.cpp hold user-visible Chinese texts written in UTF-8; they are compiled so
# that their string literals become GBK bytes. Clang cannot do this, so fuzz builds leave them out.
function(px3_gbk_sources out_var)
  set(kept)
  foreach(src IN LISTS ARGN)
    if(src MATCHES "_zh\\.cpp$")
      if(PX3_FUZZ)
        continue()
      endif()
      set_source_files_properties(${src} PROPERTIES
        COMPILE_OPTIONS "-finput-charset=UTF-8;-fexec-charset=GBK")
    endif()
    list(APPEND kept ${src})
  endforeach()
  set(${out_var} ${kept} PARENT_SCOPE)
endfunction()

# The include root of a layer of src/: a folder of the build holding only a link to src/LAYER,
# so that a library given this root reaches "LAYER/..." and no other layer. A library sees its
# own layer's root and, through its LIBS, the roots of the layers below it: an include of a layer
# it may not use fails to compile.
function(px3_layer_include_root layer out_var)
  set(root ${CMAKE_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# A static library made of every .cpp file in the given folders of src/ (one layer, e.g.
# "platform platform/posix"), using the libraries LIBS.
function(px3_library name)
  cmake_parse_arguments(L "" "" "DIRS;LIBS" ${ARGN})
  set(srcs)
  set(roots)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND srcs ${found})
    string(REGEX REPLACE "/.*" "" layer ${dir})
    px3_layer_include_root(${layer} root)
    list(APPEND roots ${root})
  endforeach()
  list(REMOVE_DUPLICATES roots)
  px3_gbk_sources(srcs ${srcs})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${roots})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    px3_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${roots})
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# Servers that the tests of an executable meet, started once for all of them: the setup of the
# CTest fixture NAME runs "SCRIPT start STATE_DIR ARGS..." (a script built on
# tests/support/test_servers.py), its cleanup "SCRIPT stop STATE_DIR", which CTest runs also when
# tests fail. Tests that require the fixture find the servers' ports in environment variables.
function(px3_test_servers name)
  cmake_parse_arguments(S "" "SCRIPT" "ARGS" ${ARGN})
  set(state ${CMAKE_BINARY_DIR}/test-servers/${name})
  add_test(NAME ${name}_start COMMAND ${S_SCRIPT} start ${state} ${S_ARGS})
  add_test(NAME ${name}_stop COMMAND ${S_SCRIPT} stop ${state})
  set_tests_properties(${name}_start PROPERTIES FIXTURES_SETUP ${name} TIMEOUT 120)
  set_tests_properties(${name}_stop PROPERTIES FIXTURES_CLEANUP ${name} TIMEOUT 60)
endfunction()

# The command in front of every run of a test that meets the servers of fixture NAME: it puts
# their environment into the test's (in front of Wine for the Windows build).
function(px3_test_servers_launcher name out_var)
  set(${out_var} ${PROJECT_SOURCE_DIR}/tests/support/with_test_servers
      ${CMAKE_BINARY_DIR}/test-servers/${name} PARENT_SCOPE)
endfunction()

# One test executable per folder of tests/; natively each test case is its own ctest entry,
# under Wine (where a process start costs seconds) the executable is one entry. SERVERS names the
# fixtures of px3_test_servers whose servers the tests meet.
function(px3_test name)
  cmake_parse_arguments(T "" "" "SERVERS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  px3_gbk_sources(srcs ${srcs})
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  px3_warnings(test_${name})
  set(properties)
  if(T_SERVERS)
    # One launcher per fixture, each running the next with its servers' environment added.
    set(launchers)
    foreach(fixture IN LISTS T_SERVERS)
      px3_test_servers_launcher(${fixture} launcher)
      list(APPEND launchers ${launcher})
    endforeach()
    set_property(TARGET test_${name} PROPERTY CROSSCOMPILING_EMULATOR
      ${launchers} ${CMAKE_CROSSCOMPILING_EMULATOR})
    set(properties PROPERTIES FIXTURES_REQUIRED ${T_SERVERS})
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME test_${name} COMMAND test_${name})
    if(T_SERVERS)
      set_tests_properties(test_${name} PROPERTIES FIXTURES_REQUIRED "${T_SERVERS}")
    endif()
  else()
    # The discovered tests take their properties as name-value pairs: one fixture only.
    list(LENGTH T_SERVERS fixture_count)
    if(fixture_count GREATER 1)
      message(FATAL_ERROR "px3_test(${name}): a native test executable meets one fixture")
    endif()
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${properties})
  endif()
endfunction()

# Windows executables run under Wine, in a prefix of their own inside the build folder, with the
# Chinese locale that gives Wine the GBK code page, through tests/support/wine_run, which disables
# the zlib1.dll that Wine brings for every executable that does not need it for Wine's own
# user32.dll; test_windows_imports checks the import tables of all of them.
if(CMAKE_CROSSCOMPILING AND WIN32)
  find_program(WINE_PROGRAM NAMES wine wine64 REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all LC_ALL=zh_CN.UTF-8
      WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix ${PROJECT_SOURCE_DIR}/tests/support/wine_run
      ${CMAKE_OBJDUMP} ${WINE_PROGRAM})
endif()
