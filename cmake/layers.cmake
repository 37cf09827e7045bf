# dispeller_game_layers(layer...): one static library `dispeller_<layer>` per folder src/<layer>,
# given bottom to top. Each links the layer just below it (and so, in turn, all lower ones) and
# the platform, never a higher one. Two checks keep it so, both failing the build:
# - a link check per layer: a tiny program that links the whole layer archive with only its lower
#   layers, so a call that climbs is an undefined symbol;
# - an include-order check that reads every `#include "x/..."` line under src/ and names the file,
#   the line and the rule broken by one that points up.
function(dispeller_game_layers)
  set(below "")
  set(lower dispeller_platform)
  foreach(layer IN LISTS ARGN)
    dispeller_sources(layer_sources src/${layer})
    add_library(dispeller_${layer} STATIC ${layer_sources})
    target_link_libraries(dispeller_${layer} PUBLIC ${lower})

    add_executable(dispeller_layer_check_${layer} "${CMAKE_SOURCE_DIR}/cmake/layer_link_check.cpp")
    target_link_libraries(dispeller_layer_check_${layer}
                          PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,dispeller_${layer}>")
    set_target_properties(dispeller_layer_check_${layer} PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer_checks")

    list(APPEND below ${layer})
    set(lower dispeller_${layer})
  endforeach()

  file(GLOB_RECURSE layered_files CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/src/*.cpp")
  set(stamp "${CMAKE_BINARY_DIR}/layer_includes.stamp")
  # Commas: a list's semicolons would split the argument.
  string(REPLACE ";" "," layer_text "${ARGN}")
  set(check_command ${CMAKE_COMMAND} "-DLAYERS=${layer_text}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
                    -P "${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake")
  add_custom_command(OUTPUT "${stamp}"
                     COMMAND ${check_command}
                     COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
                     DEPENDS ${layered_files} "${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake"
                     COMMENT "Checking that no include climbs the layers"
                     VERBATIM)
  add_custom_target(dispeller_layer_includes ALL DEPENDS "${stamp}")
  set(DISPELLER_LAYER_CHECK_COMMAND ${check_command} PARENT_SCOPE)
endfunction()
