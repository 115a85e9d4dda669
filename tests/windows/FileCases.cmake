# The Windows cases that read the cross-built files with the tree's MinGW binutils
# (file-cases.sh): they need no Wine, and run on a machine that runs no 32-bit programs too.
# Included by tests/windows/CMakeLists.txt.

# sparkfall_windows_file_case(NAME CASE FILE ARGUMENTS...): the test windows_NAME, labelled files.
function(sparkfall_windows_file_case name case file)
  add_test(NAME windows_${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/file-cases.sh ${case} ${file} ${ARGN})
  set_tests_properties(windows_${name} PROPERTIES LABELS "windows;files"
                       ENVIRONMENT "OBJDUMP=${CMAKE_OBJDUMP};NM=${CMAKE_NM}")
endfunction()

set(system_dlls ${SPARKFALL_WINDOWS_SYSTEM_DLLS})
list(TRANSFORM system_dlls APPEND .dll)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(pe_format pei-x86-64)
else()
  set(pe_format pei-i386)
endif()

foreach(module IN LISTS SPARKFALL_WINDOWS_MODULES)
  set(dll ${PROJECT_BINARY_DIR}/${module}.dll)
  # plugMain alone; the FFGL 2 module has the host's log callback beside it.
  set(entry_points plugMain)
  if(module STREQUAL ffglSparkfall2)
    list(APPEND entry_points SetLogCallback)
  endif()
  sparkfall_windows_file_case(${module}_pe_format pe-format ${dll} ${pe_format})
  sparkfall_windows_file_case(${module}_exports_only_its_entry_points exports ${dll}
                              ${entry_points})
  sparkfall_windows_file_case(${module}_imports_only_system_dlls imports-only ${dll} ${system_dlls})
  sparkfall_windows_file_case(${module}_no_emulated_thread_locals no-emulated-thread-locals ${dll})
  # An FFGL 1.x host calls the 32-bit plugMain as __stdcall.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    sparkfall_windows_file_case(${module}_plugMain_is_stdcall stdcall-entry ${dll})
  endif()
endforeach()

if(SPARKFALL_TOOLS)
  sparkfall_windows_file_case(ffgl-host_imports_only_system_dlls imports-only
                              ${PROJECT_BINARY_DIR}/ffgl-host.exe ${system_dlls})
endif()
# The prefix's probe proves every system DLL only while it imports each.
sparkfall_windows_file_case(wine-probe_imports_every_system_dll imports-all
                            $<TARGET_FILE:wine-probe> ${system_dlls})
# The engine gives the same bits on every target: on 32-bit x86, SSE2 arithmetic instead of the
# x87's extended precision, in every object of the tree.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  sparkfall_windows_file_case(compiled_for_sse2 sse2-everywhere
                              ${PROJECT_BINARY_DIR}/compile_commands.json)
endif()
