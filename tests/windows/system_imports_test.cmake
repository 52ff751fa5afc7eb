# Every Windows executable of the build imports only DLLs of Windows itself: one that needs a DLL
# from elsewhere (zlib1.dll, the compiler's runtime) would not start on a plain Windows PC, while
# Wine, shipping such DLLs, would hide it. Included last, when every executable is known.

# The executable targets of a folder of the build and of the folders below it.
function(px3_collect_executables dir out_var)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    px3_collect_executables(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

px3_collect_executables(${PROJECT_SOURCE_DIR} executables)
list(TRANSFORM executables REPLACE "^(.+)$" "$<TARGET_FILE:\\1>")
add_test(NAME windows_system_imports
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_system_imports ${CMAKE_OBJDUMP} ${executables})
