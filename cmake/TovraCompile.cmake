# Compiler flags shared by every target of the project.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(TOVRA_WERROR)
  add_compile_options(-Werror)
endif()

# A start loads over twenty of the project's shared libraries, and the loader's
# symbol look-ups were a fifth of its processor time: inline functions stay
# inside the library that uses them, a library's calls to its own functions
# are bound when it is linked, and relative relocations are packed where the
# linker can.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)
include(CheckLinkerFlag)
# The sanitized builds link over sixty large programs (each test program,
# benchmark, fuzz target and replay program): lld links them in a fraction of
# the system linker's time. The release build keeps the system linker, which
# packs relative relocations (lld 14 only warns that it cannot).
set(TOVRA_LINKS_WITH_LLD FALSE)
if(TOVRA_SANITIZE OR TOVRA_FUZZ)
  check_linker_flag(CXX "-fuse-ld=lld" TOVRA_LINKER_LLD)
  set(TOVRA_LINKS_WITH_LLD ${TOVRA_LINKER_LLD})
endif()
if(TOVRA_LINKS_WITH_LLD)
  add_link_options(-fuse-ld=lld)
else()
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" TOVRA_LINKER_PACKS_RELOCATIONS)
  if(TOVRA_LINKER_PACKS_RELOCATIONS)
    add_link_options(LINKER:-z,pack-relative-relocs)
  endif()
endif()

if(TOVRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build: every library instrumented for libFuzzer's coverage and
# checked by the same sanitizers; the fuzz programs link libFuzzer itself.
# Debug information is the build type's (setup.sh asks for line tables,
# all a report needs).
if(TOVRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOVRA_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Code that behaves otherwise under AddressSanitizer asks __SANITIZE_ADDRESS__,
# which GCC defines with it; clang 14 tells it only as a feature
# (__has_feature), so the build defines it for a clang that does not.
if((TOVRA_SANITIZE OR TOVRA_FUZZ) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=address)
  check_cxx_source_compiles("#ifndef __SANITIZE_ADDRESS__\n#error\n#endif\nint main() {}"
                            TOVRA_COMPILER_SAYS_SANITIZE_ADDRESS)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT TOVRA_COMPILER_SAYS_SANITIZE_ADDRESS)
    add_compile_definitions(__SANITIZE_ADDRESS__=1)
  endif()
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache takes a source compiled with a precompiled header (below) only
  # with these two sloppinesses; without them it compiles every such source.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# A library's sources are compiled eight to a unit: each parsed the same
# headers of the project and the standard library, which took half of the
# libraries' compile time. The names a source keeps to itself therefore share
# a unit with others: a source whose names another has too is compiled on its
# own (tovra_add_library's ALONE).
set(TOVRA_LIBRARY_BATCH 8 CACHE STRING "Library sources compiled together in one unit (1: each on its own)")

# Test sources are compiled several to a unit: each parses GoogleTest and the
# project's headers, which took most of its compile time. The names a test
# source keeps to itself (its anonymous namespace) are therefore unique in
# its test program: a source whose names another has too holds them in a
# namespace of its own.
set(TOVRA_TEST_BATCH 8 CACHE STRING "Test sources compiled together in one unit (1: each on its own)")

# The standard headers (and GoogleTest's) that most sources include,
# precompiled once for all libraries and once for all test programs: parsing
# them took a third of a library source's compile time, a quarter of a batch
# of tests'. Each is compiled by a target of its own with the flags of those
# that use it (CMAKE_DISABLE_PRECOMPILE_HEADERS turns them off).
set(TOVRA_LIBRARY_HEADERS <algorithm> <cstdint> <filesystem> <functional> <map> <memory> <mutex> <optional>
                          <string> <string_view> <vector>)
set(TOVRA_TEST_HEADERS <gtest/gtest.h> <algorithm> <chrono> <filesystem> <fstream> <functional> <map> <memory>
                       <optional> <string> <thread> <vector>)

# The flags of a test program's own code. A build of the tests and the fuzz
# targets together counts coverage in what the fuzz targets run; the tests'
# own code needs no counters. Nor is it optimized, at half the compile time:
# the code it tests keeps its optimization, and the sanitizers check both.
function(tovra_test_code target)
  target_link_libraries(${target} PRIVATE GTest::gtest Threads::Threads)
  if(TOVRA_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  if(TOVRA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# tovra_precompiled(<target> library|test|uncounted): the target takes the
# precompiled headers of its kind (uncounted: a library's, without coverage
# counters), which the first that asks makes.
function(tovra_precompiled target kind)
  set(headers tovra_${kind}_headers)
  if(NOT TARGET ${headers})
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${headers}.cpp CONTENT "// The precompiled headers' own target.\n")
    add_library(${headers} OBJECT ${CMAKE_BINARY_DIR}/${headers}.cpp)
    if(kind STREQUAL "test")
      # Compiled as a test program is: a position-independent executable.
      set_target_properties(${headers} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${headers} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
      tovra_test_code(${headers})
      target_precompile_headers(${headers} PRIVATE ${TOVRA_TEST_HEADERS})
    else()
      if(kind STREQUAL "uncounted")
        target_compile_options(${headers} PRIVATE -fno-sanitize=fuzzer-no-link)
      endif()
      target_precompile_headers(${headers} PRIVATE ${TOVRA_LIBRARY_HEADERS})
    endif()
  endif()
  # Set as a property, so that a library left uncounted later takes others.
  set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${headers})
endfunction()

# tovra_add_tests(<name> [WHOLE_PROGRAM] SOURCES ... LIBS ... [INCLUDES ...] [ALONE <pattern>...]):
# one GoogleTest program per folder, linked with testkit (the device-folder
# fixture; panel tests add testkit_ui, the UI harness). ctest runs its tests
# a suite at a time, sixteen tests at most to a process, the groups in
# parallel (cmake/TestGroups.cmake). WHOLE_PROGRAM: its tests run the programs
# themselves, the longest of the suite: eight to a process, and ctest starts
# them first, so that the short ones fill in beside them rather than a long
# one ending the run alone. ALONE: the tests (GoogleTest filter patterns) that
# run in a process of their own, started before any other: those that take
# longest of all (ten seconds or more on a quiet machine), and those that
# measure the test program as a whole. Nothing is defined when the tests are off.
function(tovra_add_tests name)
  if(NOT TOVRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WHOLE_PROGRAM" "" "SOURCES;LIBS;INCLUDES;ALONE" ${ARGN})
  set(cost 1)
  set(group 16)
  if(T_WHOLE_PROGRAM)
    set(cost 100)
    set(group 8)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(TOVRA_TEST_BATCH GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TOVRA_TEST_BATCH})
  endif()
  target_include_directories(${name} PRIVATE ${T_INCLUDES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testkit GTest::gtest_main)
  tovra_test_code(${name})
  tovra_precompiled(${name} test)
  # Run on its own, a test program still finds its data.
  target_compile_definitions(${name} PRIVATE TOVRA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  list(JOIN T_ALONE ":" alone)
  # Under ctest the address sanitizer keeps eight frames of each allocation's
  # stack (of thirty): taking them was an eighth of the power-cut tests' time.
  # A report still shows where the bad access was in full.
  # Listed as ctest reads the folder: listing a large sanitized test program
  # takes seconds on a loaded machine, which a build need not wait for.
  set(settings ${CMAKE_CURRENT_BINARY_DIR}/${name}_groups_settings.cmake)
  file(GENERATE OUTPUT ${settings} CONTENT
"set(TOVRA_PROGRAM [==[$<TARGET_FILE:${name}>]==])
set(TOVRA_NAME ${name})
set(TOVRA_ALONE [==[${alone}]==])
set(TOVRA_GROUP ${group})
set(TOVRA_COST ${cost})
set(TOVRA_ENVIRONMENT [==[TOVRA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data;ASAN_OPTIONS=malloc_context_size=8]==])
set(TOVRA_GROUPS_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TestGroups.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${settings})
endfunction()

# tovra_loads_by_name(<target> <library or program>...): what <target> loads
# (LoadLibrary) or starts by its name at run time, found beside the program.
# No link names them, so a build of <target> alone, or of a program that
# links it, would leave them out and the program would run without its texts
# or pictures: building <target> builds them first.
#
# In the fuzz build such a library carries no coverage counters: it is
# unloaded again (FreeLibrary), and libFuzzer would go on clearing and reading
# the counters of a library that is no longer mapped. They hold resources,
# which coverage tells nothing about, and the program still loads and unloads
# them as it always does.
function(tovra_loads_by_name target)
  add_dependencies(${target} ${ARGN})
  if(TOVRA_FUZZ)
    # What is loaded may be defined further on: looked at once all is.
    foreach(loaded ${ARGN})
      cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL tovra_leave_uncounted ${loaded})")
    endforeach()
  endif()
endfunction()

# A library the tests alone load by name (a language, a stand-in) is left
# uncounted too: beside the tests, the test build's fuzz targets find it.
function(tovra_leave_uncounted loaded)
  if(NOT TOVRA_FUZZ)
    return()
  endif()
  get_target_property(kind ${loaded} TYPE)
  if(kind MATCHES "^(SHARED|MODULE)_LIBRARY$")
    target_compile_options(${loaded} PRIVATE -fno-sanitize=fuzzer-no-link)
    get_target_property(precompiled ${loaded} PRECOMPILE_HEADERS_REUSE_FROM)
    if(precompiled)
      tovra_precompiled(${loaded} uncounted)
    endif()
  endif()
endfunction()

# tovra_add_library(<name> SHARED|STATIC [SOURCES ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [ALONE ...])
# A library of the project with its include folder; a library that has no
# sources yet still builds, from a generated identification file. ALONE: of
# its sources, those compiled each on its own, not with others in a unit.
function(tovra_add_library name kind)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;ALONE" ${ARGN})
  set(ident ${CMAKE_CURRENT_BINARY_DIR}/${name}_ident.cpp)
  file(CONFIGURE OUTPUT ${ident} CONTENT
    "extern \"C\" const char* ${name}_Ident() { return \"${name} ${PROJECT_VERSION}\"; }\n")
  add_library(${name} ${kind} ${L_SOURCES} ${ident})
  if(TOVRA_LIBRARY_BATCH GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TOVRA_LIBRARY_BATCH})
    set_source_files_properties(${L_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  tovra_precompiled(${name} library)
endfunction()
