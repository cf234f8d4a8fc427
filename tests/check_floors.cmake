# The floors of src/: every folder stands on a floor (the table in README.md, section
# "Source layout"), and a file may include headers of its own folder and of folders on
# lower floors only. Then no two folders, nor a longer ring of folders, include each other.
# The table must name every folder of src/ and no other.
#
#     cmake -DROOT=<checkout> -P tests/check_floors.cmake
#
# Fails (with one line per fault) when the table and the folders differ or when an include
# runs up or sideways.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# The floors table: rows "| 3 | `selection/` | ... |" of the section "## Source layout".
file(STRINGS "${ROOT}/README.md" readme_lines)
set(in_section FALSE)
set(folders "")
foreach(line IN LISTS readme_lines)
  if(line MATCHES "^## ")
    if(line STREQUAL "## Source layout")
      set(in_section TRUE)
    else()
      set(in_section FALSE)
    endif()
  elseif(in_section AND line MATCHES "^\\| *([0-9]+) *\\| *`([a-z_]+)/` *\\|")
    set(folder "${CMAKE_MATCH_2}")
    if(DEFINED floor_${folder})
      message(SEND_ERROR "README.md: ${folder}/ has two rows in the floors table")
    endif()
    set(floor_${folder} "${CMAKE_MATCH_1}")
    list(APPEND folders "${folder}")
  endif()
endforeach()
if(NOT folders)
  message(FATAL_ERROR "README.md: no floors table in the section \"## Source layout\"")
endif()

set(faults 0)

# The table and the folders of src/ name the same folders.
file(GLOB entries RELATIVE "${ROOT}/src" "${ROOT}/src/*")
set(present "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${ROOT}/src/${entry}")
    list(APPEND present "${entry}")
    if(NOT DEFINED floor_${entry})
      message("src/${entry}/ has no row in the floors table of README.md")
      math(EXPR faults "${faults} + 1")
    endif()
  endif()
endforeach()
foreach(folder IN LISTS folders)
  if(NOT folder IN_LIST present)
    message("README.md names ${folder}/ on floor ${floor_${folder}}, but src/ has no such folder")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()

# Every #include "folder/..." of every file in a folder of src/.
file(GLOB_RECURSE files RELATIVE "${ROOT}/src" "${ROOT}/src/*/*")
list(SORT files)
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.(h|hpp|cpp)$")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" own "${file}")
  if(NOT DEFINED floor_${own})
    continue()  # reported above
  endif()
  file(STRINGS "${ROOT}/src/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
  foreach(inc IN LISTS includes)
    string(REGEX MATCH "\"([^\"]*)\"" quoted "${inc}")
    set(path "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^/]+" target "${path}")
    if(target STREQUAL own)
      continue()
    endif()
    if(NOT DEFINED floor_${target})
      message("src/${file}: includes \"${path}\", outside the folders of the floors table")
      math(EXPR faults "${faults} + 1")
    elseif(NOT floor_${target} LESS floor_${own})
      message("src/${file}: includes \"${path}\": ${own}/ is on floor ${floor_${own}}, "
              "${target}/ on floor ${floor_${target}}; a file includes its own folder and lower floors only")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) against the floors of src/")
endif()
list(LENGTH folders n)
list(LENGTH files nfiles)
message(STATUS "${n} folders on their floors; the includes of ${nfiles} files point down")
