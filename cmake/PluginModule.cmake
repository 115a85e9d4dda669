# sparkfall_plugin_module(name OBJECTS libraries... [LINKABLE interface]): the loadable FFGL module
# name (name.so on Linux, name.dll on Windows) made of the objects of the given object libraries,
# exporting what name.map (Linux) or name.def (Windows) beside the calling CMakeLists.txt lists and
# nothing else. Every symbol of the objects is hidden unless that list names it, and on Linux the
# link fails on an undefined symbol rather than the host's load. LINKABLE also makes an interface
# library of the same objects, for programs that link the plugin as the module holds it: the
# objects go into each program as its own, since nothing refers to the registering identity by
# name and an archive would leave it out.
function(sparkfall_plugin_module name)
  cmake_parse_arguments(ARG "" "LINKABLE" "OBJECTS" ${ARGN})
  set(objects)
  foreach(library IN LISTS ARG_OBJECTS)
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()

  if(ARG_LINKABLE)
    add_library(${ARG_LINKABLE} INTERFACE)
    target_sources(${ARG_LINKABLE} INTERFACE ${objects})
    target_link_libraries(${ARG_LINKABLE} INTERFACE ${ARG_OBJECTS})
  endif()

  add_library(${name} SHARED ${objects})
  target_link_libraries(${name} PRIVATE ${ARG_OBJECTS})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    sparkfall_windows_module(${name} NAME ${name} DEF ${CMAKE_CURRENT_SOURCE_DIR}/${name}.def)
  else()
    set(exports ${CMAKE_CURRENT_SOURCE_DIR}/${name}.map)
    target_link_options(${name} PRIVATE -Wl,--version-script=${exports} -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${exports})
  endif()
endfunction()
