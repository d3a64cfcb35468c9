# The source folders form three layers, and includes only point down them:
#
#   app/             the shells: main window, brelto-cli, documents, command table
#   every other one  the features (editor, check, tables, ...)
#   kernel/          what every feature builds on: command context, interaction port,
#                    shared state, file reading and writing
#
# A feature or kernel file that includes from app/, or a kernel file that includes
# from a feature, is listed and the check fails. Features may use each other.
#
#   cmake -DSOURCE_DIR=<folder holding app, kernel and the features> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCE_DIR}/kernel")
  message(FATAL_ERROR "SOURCE_DIR must name the folder that holds kernel/: ${SOURCE_DIR}")
endif()

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(features)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry STREQUAL "app" AND NOT entry STREQUAL "kernel")
    list(APPEND features "${entry}")
  endif()
endforeach()

set(broken 0)
foreach(folder IN LISTS features ITEMS kernel)
  set(forbidden app)
  if(folder STREQUAL "kernel")
    list(APPEND forbidden ${features})
  endif()
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    get_filename_component(dir "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
      # A path beside the including file counts where it leads.
      if(EXISTS "${dir}/${target}")
        get_filename_component(resolved "${dir}/${target}" ABSOLUTE)
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${resolved}")
      endif()
      string(REGEX MATCH "^[^/]*" top "${target}")
      if(target MATCHES "/" AND top IN_LIST forbidden)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        message("${name}: includes ${target}")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) point up the layers (app -> features -> kernel)")
endif()
message("Every include points down the layers")
