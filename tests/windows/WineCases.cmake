# The Windows cases that run the tree's programs under Wine through its emulator, scripts/wine.sh
# (wine-cases.sh), most of them against the Linux build's tools on the Linux modules. Each needs
# the Wine prefix (the wine_prefix fixture) and runs with an X display. On a machine that runs no
# 32-bit programs the 32-bit tree's cases are skipped, as they are where the Linux build to compare
# with is missing. Included by tests/windows/CMakeLists.txt.

# The Linux build the cases compare with; the environment's SPARKFALL_LINUX_BUILD, when set, names
# another at run time.
set(SPARKFALL_LINUX_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The Linux build that the Windows cases compare with")

# sparkfall_wine_case(NAME [COST N] CASE ARGUMENTS...): the test windows_NAME, labelled wine. COST
# marks the cases of a few seconds, which ctest then starts first.
function(sparkfall_wine_case name)
  cmake_parse_arguments(ARG "" "COST" "" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  add_test(NAME windows_${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine-cases.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                   ${SPARKFALL_LINUX_BUILD} ${ARG_UNPARSED_ARGUMENTS}
           WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(windows_${name} PROPERTIES LABELS "windows;wine" SKIP_RETURN_CODE 77
                       FIXTURES_REQUIRED wine_prefix COST ${ARG_COST} TIMEOUT 300)
endfunction()

# The test plugins with planted faults of the tree's FFGL versions (FFGL 2 hosts are 64-bit only),
# and those of them with the SDK's faults, whose robustness failures count only with --strict;
# the test plugins that pass every check though they do what hosts differ on.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(faulty_plugins ffglFaultyPlugin ffglSdkFaults ffglSdkColour ffglFaultyPlugin2 ffglSdkFaults2
                     ffglUnannouncedEvents2)
  set(passing_plugins ffglEventsPlugin2)
  set(not_failing)
else()
  set(faulty_plugins ffglFaultyPlugin ffglSdkFaults ffglSdkColour)
  set(passing_plugins)
  # A 32-bit plugMain answers 32 bits: the stale upper half that the faulty plugin's 64-bit builds
  # leave in an answer has no place there, so that check passes in the 32-bit build.
  set(not_failing --not-failing ffgl1.parameters.type-beyond)
endif()

sparkfall_wine_case(engine_seeded_checksum engine-checksum
                    "*Reproducibility.SeededShowGivesTheSameChecksumOnEveryTarget/*")

foreach(module IN LISTS SPARKFALL_WINDOWS_MODULES)
  # Percent of the last frame's pixels lit: the stand-in fills the frame.
  set(min_lit 0.01)
  if(module STREQUAL ffglStandIn)
    set(min_lit 99)
  endif()
  set(core)
  if(module STREQUAL ffglSparkfall2)
    set(core --core)
  endif()
  sparkfall_wine_case(${module}_plugin-dump_as_on_linux plugin-dump ${module})
  sparkfall_wine_case(${module}_win-render COST 6 win-render ${module} ${min_lit} ${core})
  if(NOT module STREQUAL ffglStandIn)
    # The FFGL 1.5 module clears the whole framebuffer, whatever the viewport.
    set(failing)
    if(module STREQUAL ffglSparkfall)
      set(failing --failing ffgl1.geometry.offset-viewport)
    endif()
    sparkfall_wine_case(${module}_ffgl-host_check COST 3 host-check ${module} ${failing})
    sparkfall_wine_case(${module}_ffgl-host_info_as_on_linux host-info ${module})
    sparkfall_wine_case(${module}_ffgl-host_render COST 4 host-render ${module} ${min_lit})
    sparkfall_wine_case(${module}_ffgl-host_fuzz_as_on_linux COST 8 host-fuzz ${module})
  endif()
endforeach()

foreach(plugin IN LISTS passing_plugins)
  sparkfall_wine_case(${plugin}_ffgl-host_check COST 3 host-check ${plugin})
endforeach()

foreach(plugin IN LISTS faulty_plugins)
  sparkfall_wine_case(${plugin}_ffgl-host_check_as_on_linux COST 2
                      host-faults ${plugin} ${not_failing})
  if(plugin MATCHES "^ffglSdkFaults")
    sparkfall_wine_case(${plugin}_ffgl-host_check_strict_as_on_linux COST 2
                        host-faults ${plugin} --strict ${not_failing})
  endif()
endforeach()

# The test plugins with one GL-side fault each, with the group of the check that finds it: the
# failing checks and the exit status as on Linux (the whole run of each is the Linux tests'; here
# the group alone, a child process of Wine's costing some tenths of a second each).
set(gl_faults ffglClearedError:gl-errors ffglLeakyPlugin:objects ffglFilterEffect:host-objects
              ffglForgetfulPlugin:restore ffglThreadPlugin:unload)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  list(APPEND gl_faults ffglClearedError2:gl-errors ffglGlobalState2:threads
              ffglOutsideViewport2:geometry ffglWholeTexture2:geometry ffglStutter2:cost)
endif()
foreach(fault IN LISTS gl_faults)
  string(REPLACE ":" ";" fault ${fault})
  list(GET fault 0 plugin)
  list(GET fault 1 group)
  sparkfall_wine_case(${plugin}_ffgl-host_check_${group}_as_on_linux
                      host-faults ${plugin} -- --only ${group})
endforeach()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # A frame's time fails only over a budget.
  sparkfall_wine_case(ffglStutter2_ffgl-host_check_frame_budget_as_on_linux
                      host-faults ffglStutter2 -- --only cost --frame-budget 20)
endif()

sparkfall_wine_case(ffgl-host_cuts_off_a_hang COST 3 host-hang)
sparkfall_wine_case(ffgl-host_check_needs_a_plugin_and_takes_several COST 2 host-modules)
# check's options around its checks, on an FFGL 2 faulty plugin where there is one (an FFGL 1.5
# plugin that crashes would end a run in process); fuzz finding the rare crash of the Linux tests.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  sparkfall_wine_case(ffgl-host_check_options COST 6
                      host-check-options ffglFaultyPlugin2 ffglAudioPlugin2)
  sparkfall_wine_case(ffgl-host_fuzz_finds_the_rare_crash_as_on_linux COST 8 host-fuzz-rare)
else()
  sparkfall_wine_case(ffgl-host_check_options COST 6 host-check-options ffglTestPlugin)
endif()
sparkfall_wine_case(ffgl-host_loads_any_path host-any-path)
sparkfall_wine_case(ffgl-host_play_and_audio_are_linux_only host-linux-only)
