# The platform layers stand under the panel: nothing under platform/ includes
# a header of app/, panel/, controls/ or menuing/, names their folders in its
# build files, or links their libraries. Run by ctest as
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayering.cmake
# and fails, listing each offending line, when one does.

cmake_minimum_required(VERSION 3.25)

set(upper_folders app panel controls menuing)
set(upper_targets TovraII KZControls TovraControls Menuing EN_TovraControls kzbitmaps)

# Header names that only the upper layers have: an include of one of them
# reaches up, whatever include folder makes it resolve.
set(upper_headers "")
foreach(folder IN LISTS upper_folders)
  file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    list(APPEND upper_headers ${name})
  endforeach()
endforeach()
file(GLOB_RECURSE platform_headers ${SOURCE_DIR}/platform/*.h)
set(platform_header_names "")
foreach(header IN LISTS platform_headers)
  get_filename_component(name ${header} NAME)
  list(APPEND platform_header_names ${name})
endforeach()
list(REMOVE_ITEM upper_headers ${platform_header_names} "")

list(JOIN upper_folders "|" folder_pattern)
list(JOIN upper_targets "|" target_pattern)
set(problems "")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.c)
foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" included "${line}")
    get_filename_component(name "${included}" NAME)
    if(included MATCHES "^(\\.\\./)*(${folder_pattern})/" OR name IN_LIST upper_headers)
      list(APPEND problems "${source}: ${line}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE build_files RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/platform/CMakeLists.txt ${SOURCE_DIR}/platform/*.cmake)
foreach(build_file IN LISTS build_files)
  file(STRINGS ${SOURCE_DIR}/${build_file} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" code "${line}")
    if(code MATCHES "(SOURCE_DIR}|\\.\\.)/(${folder_pattern})([/ )]|$)" OR
       code MATCHES "(^|[ \t(])(${target_pattern})([ \t)]|$)")
      list(APPEND problems "${build_file}: ${line}")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " listing)
  message(FATAL_ERROR "platform/ reaches into app/, panel/, controls/ or menuing/:\n  ${listing}")
endif()
list(LENGTH sources source_count)
message(STATUS "layering: ${source_count} platform sources include nothing from the layers above")
