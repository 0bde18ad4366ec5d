# Every file below the device folder or on a drive is opened through the one
# checked helper (wince/RegularFiles.h, wince/LinkFreeFiles.h), which opens
# regular files only, never waits on a pipe and follows no link where none
# belongs; every folder is listed through it too (wince::ForEachNameIn). A
# source that opens a file another way (std::ifstream, std::ofstream,
# std::fstream, fopen, open, openat, copy_file, or FreeType's FT_New_Face, for
# which mfc/FontFileFace.h stands) or lists a folder another way (opendir,
# scandir, std::filesystem's directory iterators) fails this check, unless
# it is one of the few allowed below, each for its reason. Run
# by ctest as
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckFileRoads.cmake
# and fails, listing each offending line, when one does.

cmake_minimum_required(VERSION 3.25)

# Folders whose sources may open files as they like.
set(allowed_folders
  "/tests/"            # tests make and read their own fixtures
  "^bench/"            # benchmarks make and read their own folders
  "^fuzz/"             # the fuzz drivers read their inputs and seeds
  "^platform/testkit/" # the test kit: test folders, pipes, program runs
)

# Sources, with their reasons.
set(allowed_files
  # The helper itself.
  platform/wince/src/RegularFiles.cpp
  platform/wince/src/LinkFreeFiles.cpp
  # Open in a folder that the helper opened (OpenFolderOf), by O_NOFOLLOW:
  # the replacement file of a whole write, the target of a copy.
  platform/wince/src/FileIo.cpp
  platform/wince/src/Files.cpp
  # Opens the device folder itself (O_DIRECTORY) to lock it; no file in it.
  platform/wince/src/FolderLock.cpp
  # The key script named on the command line: the user's own file, which may
  # well be a pipe; nothing of the device folder.
  platform/console/src/HeadlessRun.cpp
  # Reads /proc to learn whether a host still writes the spool file; nothing
  # of the device folder.
  platform/jobgate/src/OpenWriters.cpp
  # Lists the program's own folder for a library beside the program; nothing
  # of the device folder.
  platform/wince/src/Libraries.cpp
  # Reads /proc for what the started programs left; nothing of the device
  # folder.
  platform/wince/src/ProcessTable.cpp
  # Opens /dev/null as a started program's input; nothing of the device
  # folder.
  platform/wince/src/Processes.cpp
)

set(opening
  "std::(i|o)?fstream"
  "(^|[^A-Za-z0-9_])fopen[ \t]*\\("
  "(^|[^A-Za-z0-9_.>])(::)?open(at)?[ \t]*\\("
  "copy_file[ \t]*\\("
  "FT_New_Face[ \t]*\\("
  "(^|[^A-Za-z0-9_])(::)?(opendir|scandir)[ \t]*\\("
  "directory_iterator"
)
list(JOIN opening "|" opening_pattern)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
     ${SOURCE_DIR}/panel/*.cpp ${SOURCE_DIR}/panel/*.h
     ${SOURCE_DIR}/controls/*.cpp ${SOURCE_DIR}/controls/*.h
     ${SOURCE_DIR}/menuing/*.cpp ${SOURCE_DIR}/menuing/*.h
     ${SOURCE_DIR}/scripting/*.cpp ${SOURCE_DIR}/scripting/*.h
     ${SOURCE_DIR}/diagnostics/*.cpp ${SOURCE_DIR}/diagnostics/*.h
     ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.c
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
     ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)

set(problems "")
set(checked 0)
foreach(source IN LISTS sources)
  set(allowed FALSE)
  foreach(folder IN LISTS allowed_folders)
    if(source MATCHES "${folder}")
      set(allowed TRUE)
    endif()
  endforeach()
  if(allowed OR source IN_LIST allowed_files)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "fstream|fopen|open|copy_file|FT_New_Face|scandir|directory_iterator")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "${opening_pattern}")
      string(STRIP "${code}" code)
      string(REPLACE ";" "" code "${code}") # one entry a line
      list(APPEND problems "${source}: ${code}")
    endif()
  endforeach()
endforeach()

# An allowed file that is gone leaves a hole in the list for a new one.
foreach(source IN LISTS allowed_files)
  if(NOT EXISTS ${SOURCE_DIR}/${source})
    list(APPEND problems "${source}: allowed above, but there is no such file")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " listing)
  message(FATAL_ERROR "files opened or folders listed outside the checked helper (wince/RegularFiles.h, wince/LinkFreeFiles.h):\n  "
                      "${listing}")
endif()
message(STATUS "file roads: ${checked} sources open no file and list no folder outside the checked helper")
