# The source folders form three layers, and includes only point down them:
#
#   app/             the shells: main window, brelto-cli, documents, command table
#   every other one  the features (editor, check, tables, ...)
#   kernel/          what every feature builds on: command context, interaction port,
#                    shared state, file reading and writing
#
# A feature or kernel file that includes from app/, or a kernel file that includes
# from a feature, is listed and the check fails. A feature may include from another
# only along an edge named in the folder's feature-edges.txt ("tables -> markup"), so
# that a new dependency between features is a decision someone wrote down.
#
#   cmake -DSOURCE_DIR=<folder holding app, kernel, the features and feature-edges.txt>
#         -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCE_DIR}/kernel")
  message(FATAL_ERROR "SOURCE_DIR must name the folder that holds kernel/: ${SOURCE_DIR}")
endif()

set(edges_file "${SOURCE_DIR}/feature-edges.txt")
if(NOT EXISTS "${edges_file}")
  message(FATAL_ERROR "${edges_file} is missing: it lists the features each feature may include from")
endif()
file(STRINGS "${edges_file}" edge_lines REGEX "^[ \t]*[a-z]")
set(allowed_edges)
foreach(line IN LISTS edge_lines)
  string(REGEX REPLACE "[ \t]" "" edge "${line}")
  list(APPEND allowed_edges "${edge}")
endforeach()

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
      if(NOT target MATCHES "/")
        continue()
      endif()
      if(top IN_LIST forbidden)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        message("${name}: includes ${target}")
        math(EXPR broken "${broken} + 1")
      elseif(NOT folder STREQUAL "kernel" AND NOT top STREQUAL folder AND top IN_LIST features
             AND NOT "${folder}->${top}" IN_LIST allowed_edges)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        message("${name}: includes ${target}, but ${folder} -> ${top} is not in feature-edges.txt")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) point up the layers (app -> features -> kernel) or along an edge not listed")
endif()
message("Every include points down the layers")
