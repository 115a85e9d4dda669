# Checks that the objects of one instruction set's kernels define no global symbol but those
# kernels and run nothing at load. An inline function of a header that such an object also
# emits (a pool accessor, a colour helper) is a copy built for that instruction set, and the
# linker may take it for every caller, on CPUs that lack the instruction set; a static
# initializer there would run on every CPU at load.
#
# Usage: cmake -DNM=<nm> -DOBJECTS=<objects> -DKERNELS=<namespace of the kernels> -P KernelSymbols.cmake
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${NM} -P ${object} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} cannot read ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${table}")
  set(kernels 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ ]+) ([A-Za-z]) ")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(type ${CMAKE_MATCH_2})
    # GCC names a file's static initializer _GLOBAL__sub_I_..., a sanitizer's _sub_I_...
    if(name MATCHES "_sub_I_|_GLOBAL__I_")
      message(FATAL_ERROR "${object} runs a static initializer: ${name}")
    endif()
    # Upper case but N (debugging) and U (undefined): defined and global, V and W among them
    # weak; u unique. Both of the last kinds are merged across objects by the linker.
    if(type MATCHES "^[A-MO-TV-Z]$" OR type STREQUAL "u")
      if(NOT name MATCHES "${KERNELS}")
        message(FATAL_ERROR "${object} defines ${name} (${type}), which is not one of its kernels")
      endif()
      math(EXPR kernels "${kernels} + 1")
    endif()
  endforeach()
  if(kernels EQUAL 0)
    message(FATAL_ERROR "${object} defines no kernel of ${KERNELS}")
  endif()
  message(STATUS "${object}: ${kernels} kernels, nothing else global")
endforeach()
