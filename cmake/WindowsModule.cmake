# sparkfall_windows_module(target [NAME name] [DEF file]): turns a SHARED library target into an
# FFGL module that Windows hosts load: name.dll (default ffglSparkfall.dll) without a "lib"
# prefix, exporting what the module-definition file lists (default: plugMain and nothing else),
# importing only opengl32, glu32 and system DLLs.
set(SPARKFALL_MODULE_DEF ${CMAKE_CURRENT_LIST_DIR}/../src/host/ffglSparkfall.def)

function(sparkfall_windows_module target)
  cmake_parse_arguments(ARG "" "NAME;DEF" "" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ffglSparkfall)
  endif()
  if(NOT ARG_DEF)
    set(ARG_DEF ${SPARKFALL_MODULE_DEF})
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${ARG_NAME} SUFFIX ".dll")
  # The export list is the module-definition file. On 32-bit x86, __stdcall decorates the symbol
  # as plugMain@12 while hosts look up the plain name: the stdcall fixup binds the plain export to
  # the decorated symbol without a warning, and --kill-at folds the decorated export that
  # __declspec(dllexport) adds into the plain one, so plugMain is the only name in the table.
  target_sources(${target} PRIVATE ${ARG_DEF})
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
  endif()
  # The C and C++ runtimes and winpthread are linked in: a host machine need not have them.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  target_link_libraries(${target} PRIVATE opengl32 glu32)
endfunction()
