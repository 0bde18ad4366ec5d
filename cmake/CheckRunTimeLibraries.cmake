# A program built as its own target is whole: each library it loads by name
# at run time, and the program its diagnostics page starts, is among what the
# build of that target alone builds. Each program runs once, headless on a
# fresh device folder, with the dynamic loader reporting what it loads; what
# it loaded from the build must be an input of the program's target in the
# build graph (ninja -t inputs). A library the program does without when it
# is missing (OPTIONAL, by target name) may be loaded without being built.
# Run by ctest as
#   cmake -DBUILD_DIR=<build> -DNINJA=<ninja> -DWORK_DIR=<scratch folder>
#         -DPROGRAMS=<program;...> [-DOPTIONAL=<library;...>] -P cmake/CheckRunTimeLibraries.cmake
# and fails, naming each program and what its target leaves out.

cmake_minimum_required(VERSION 3.25)

set(problems "")
# The programs find their libraries by the real path of the program.
file(REAL_PATH ${BUILD_DIR} REAL_BUILD_DIR)

# What building the program's target alone brings up to date, as absolute
# paths.
function(target_inputs program result)
  file(RELATIVE_PATH target ${BUILD_DIR} ${program})
  execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t inputs ${target}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ninja -t inputs ${target}: ${error}")
  endif()
  string(REPLACE "\n" ";" inputs "${listing}")
  set(absolute "")
  foreach(input IN LISTS inputs)
    if(input)
      get_filename_component(input ${input} ABSOLUTE BASE_DIR ${REAL_BUILD_DIR})
      list(APPEND absolute ${input})
    endif()
  endforeach()
  set(${result} ${absolute} PARENT_SCOPE)
endfunction()

# The files of the build that the program loaded by name (dlopen) in a run to
# its idle screen and out, and the program its diagnostics starter names.
function(loaded_at_run_time program result)
  get_filename_component(name ${program} NAME)
  set(work ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(WRITE ${work}/keys.txt "")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TOVRA_DEVICE LD_DEBUG=files LD_DEBUG_OUTPUT=${work}/loader
                          ${program} --device ${work}/device --headless --keys ${work}/keys.txt
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} did not run to its end (${status}): ${error}")
  endif()
  set(loaded "")
  file(GLOB reports ${work}/loader.*)
  foreach(report IN LISTS reports)
    file(STRINGS ${report} lines REGEX "dynamically loaded by")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "file=([^ ]+) +\\[")
        continue()
      endif()
      set(file ${CMAKE_MATCH_1})
      string(FIND "${file}" "${REAL_BUILD_DIR}/" at)
      get_filename_component(library ${file} NAME_WE)
      string(REGEX REPLACE "^lib" "" library ${library})
      if(at EQUAL 0 AND NOT library IN_LIST OPTIONAL)
        list(APPEND loaded ${file})
      endif()
    endforeach()
  endforeach()
  set(starter "${work}/device/Hard Disk/Diagnostics/Diagnostics.exe")
  if(EXISTS "${starter}")
    file(STRINGS "${starter}" lines REGEX "^exec '")
    if(lines MATCHES "^exec '([^']+)'")
      list(APPEND loaded ${CMAKE_MATCH_1})
    endif()
  endif()
  list(REMOVE_DUPLICATES loaded)
  set(${result} ${loaded} PARENT_SCOPE)
endfunction()

# A program may load nothing by name (the linker drops a library it links
# but does not use, as the release build's does); all of them loading
# nothing means the check no longer sees what they load.
set(anything_loaded FALSE)
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  loaded_at_run_time(${program} loaded)
  if(NOT loaded)
    message(STATUS "${name}: loads nothing of the build by name")
    continue()
  endif()
  set(anything_loaded TRUE)
  target_inputs(${program} inputs)
  foreach(file IN LISTS loaded)
    file(REAL_PATH ${file} file)
    if(NOT file IN_LIST inputs)
      file(RELATIVE_PATH shown ${REAL_BUILD_DIR} ${file})
      list(APPEND problems "${name}: loads ${shown} at run time, which building ${name} alone does not build")
    endif()
  endforeach()
  list(JOIN loaded ", " listing)
  message(STATUS "${name}: ${listing}")
endforeach()

if(NOT anything_loaded)
  list(APPEND problems "no program loaded anything of the build by name; the check no longer sees what they load")
endif()
if(problems)
  list(JOIN problems "\n  " listing)
  message(FATAL_ERROR "programs whose own build leaves out what they load (tovra_loads_by_name):\n  ${listing}")
endif()
