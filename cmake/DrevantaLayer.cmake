# One static library per layer, built from every source file of its folder, so a new file needs
# no CMake edit.
function(drevanta_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(dir ${L_DIRS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  foreach(ex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    # A layer whose first file has not been written yet still links for the layers above it.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder; PROPERTIES go to every test it holds.
function(drevanta_tests name)
  cmake_parse_arguments(T "" "" "DEPS;LABELS;PROPERTIES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(props LABELS "${T_LABELS}" ${T_PROPERTIES})
  if("ui" IN_LIST T_LABELS)
    # Window tests share one X display: focus and simulated keys go to whichever window is in
    # front, so two of them must never run at the same time.
    list(APPEND props RESOURCE_LOCK x-display)
  endif()
  # A cross-built test program cannot be run at build time to list its tests; it is run as a
  # whole (under Wine for Windows, scripts/test-windows.sh).
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endif()
endfunction()
