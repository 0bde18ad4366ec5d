# Every file below the device folder or on a drive is opened through the one
# checked helper (wince/RegularFiles.h, wince/LinkFreeFiles.h), which opens
# regular files only, never waits on a pipe and follows no link where none
# belongs; every folder is listed, every name looked up and every program
# started through it too. A source fails this check, unless it is one of the
# few allowed below, each for its reason, when it
# - opens a file another way (std::ifstream, std::ofstream, std::fstream,
#   fopen, open, openat, copy_file, or FreeType's FT_New_Face, for which
#   mfc/FontFileFace.h stands) or lists a folder another way (opendir,
#   scandir, std::filesystem's directory iterators);
# - looks a name up another way (stat, lstat, statx, statvfs, access,
#   faccessat, realpath, readlink, fstatat from the working folder, and
#   std::filesystem's queries: exists, is_regular_file, file_size, status,
#   canonical, ...), which would look through a link: wince::LookUp,
#   LookUpName, NameExists and IsRegularFile stand for them;
# - starts a program another way (exec*, posix_spawn, system, popen) than
#   CreateProcess, which starts a regular file reached through no link.
# A line that names "/proc/" looks at this process, nothing of the device
# folder. Run by ctest as
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckFileRoads.cmake
# and fails, listing each offending line, when one does.

cmake_minimum_required(VERSION 3.25)

# Folders whose sources may open, look up and start as they like.
set(allowed_folders
  "/tests/"            # tests make and read their own fixtures
  "^bench/"            # benchmarks make and read their own folders
  "^fuzz/"             # the fuzz drivers read their inputs and seeds
  "^testkit/"          # the test kit: test folders, pipes, program runs
)

# The helper itself, which may do all of it.
set(helper
  platform/wince/src/RegularFiles.cpp
  platform/wince/src/LinkFreeFiles.cpp
  platform/wince/src/Places.cpp
)

# Sources that may open files or list folders, with their reasons.
set(allowed_opening ${helper}
  # Open in a folder that the helper opened (OpenFolderOf), by O_NOFOLLOW:
  # the replacement file of a whole write, the target of a copy, and the
  # calls that change a folder's contents, which the tests' hook sees first.
  platform/wince/src/ReplacementFile.cpp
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

# Sources that may look names up, with their reasons.
set(allowed_lookups ${helper}
  # The key script named on the command line; nothing of the device folder.
  platform/console/src/HeadlessRun.cpp
  # The program's own folder, for a library beside the program.
  platform/wince/src/Libraries.cpp
  # The files open in other processes, under /proc; nothing of the device
  # folder.
  platform/jobgate/src/OpenWriters.cpp
  # Tells the system fonts apart by the files they lead to: each was found
  # through the helper, which follows a link only where a system font lies.
  platform/mfc/src/FontResources.cpp
)

# Sources that may start programs, with their reasons.
set(allowed_starting ${helper}
  # CreateProcess: it starts the file FindProgram looked up through the
  # helper, a regular file reached through no link.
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
set(looking_up
  "(^|[^A-Za-z0-9_.>])(::)?(l?stat|statx|statvfs|realpath|readlink)[ \t]*\\("
  "(^|[^A-Za-z0-9_.>])(::)?(f?access(at)?)[ \t]*\\([^;]*[RWXF]_OK"
  "(^|[^A-Za-z0-9_.>])(::)?fstatat[ \t]*\\([ \t]*AT_FDCWD"
  "(fs|filesystem)::(exists|is_directory|is_regular_file|is_symlink|is_fifo|is_socket|is_block_file|is_character_file|is_other|is_empty|file_size|status|symlink_status|last_write_time|canonical|weakly_canonical|equivalent|read_symlink|space|hard_link_count)[ \t]*\\("
)
set(starting
  "(^|[^A-Za-z0-9_.>])(::)?(exec[lv]p?e?|fexecve|posix_spawnp?|popen)[ \t]*\\("
  "(^|[^A-Za-z0-9_.>])(::|std::)?system[ \t]*\\("
)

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
  if(allowed)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  set(kinds "")
  if(NOT source IN_LIST allowed_opening)
    list(APPEND kinds opening)
  endif()
  if(NOT source IN_LIST allowed_lookups)
    list(APPEND kinds looking_up)
  endif()
  if(NOT source IN_LIST allowed_starting)
    list(APPEND kinds starting)
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines
       REGEX "fstream|fopen|open|copy_file|FT_New_Face|scandir|directory_iterator|stat|access|realpath|readlink|::|exec|spawn|system")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "\"/proc/")
      continue()
    endif()
    # One pattern at a time: CMake's expressions take few groups.
    foreach(kind IN LISTS kinds)
      foreach(pattern IN LISTS ${kind})
        if(code MATCHES "${pattern}")
          string(STRIP "${code}" shown)
          string(REPLACE ";" "" shown "${shown}") # one entry a line
          string(REPLACE "_" " " what "${kind}")
          list(APPEND problems "${source} (${what}): ${shown}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# An allowed file that is gone leaves a hole in the list for a new one.
foreach(source IN LISTS allowed_opening allowed_lookups allowed_starting)
  if(NOT EXISTS ${SOURCE_DIR}/${source})
    list(APPEND problems "${source}: allowed above, but there is no such file")
  endif()
endforeach()
list(REMOVE_DUPLICATES problems)

if(problems)
  list(JOIN problems "\n  " listing)
  message(FATAL_ERROR "files opened, folders listed, names looked up or programs started outside the checked "
                      "helper (wince/RegularFiles.h, wince/LinkFreeFiles.h):\n  ${listing}")
endif()
message(STATUS "file roads: ${checked} sources open no file, list no folder, look no name up and start no "
               "program outside the checked helper")
