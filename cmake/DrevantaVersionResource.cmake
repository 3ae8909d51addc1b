# Windows programs carry their version in a resource; the program reads it back at run time.
function(drevanta_version_resource target description)
  set(RC_NAME ${target})
  set(RC_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
