# Installs the build into a fresh prefix and checks the tree: every file a
# desktop program needs and nothing else, the programs runnable, the
# desktop entry valid (desktop-file-validate) and the metainfo valid
# (appstreamcli, where it is installed).
#
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to use> -P install_tree.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(expected
  bin/corvanel
  bin/corvanel-cli
  bin/corvanel-crash-report
  share/applications/corvanel.desktop
  share/icons/hicolor/scalable/apps/corvanel.svg
  share/icons/hicolor/256x256/apps/corvanel.png
  share/metainfo/org.corvanel.corvanel.metainfo.xml
  share/corvanel/sample_problems.cp
  share/doc/corvanel/README.md
  share/doc/corvanel/readme.txt
  share/doc/corvanel/help.png)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(sorted ${expected})
list(SORT sorted)
if(NOT installed STREQUAL sorted)
  string(REPLACE ";" "\n  " installed_lines "${installed}")
  string(REPLACE ";" "\n  " expected_lines "${sorted}")
  message(FATAL_ERROR "the install tree holds\n  ${installed_lines}\nin place of\n  ${expected_lines}")
endif()

foreach(program corvanel corvanel-cli corvanel-crash-report)
  execute_process(COMMAND test -x "${PREFIX}/bin/${program}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "bin/${program} is not executable")
  endif()
endforeach()
# The installed console program runs where it stands (no build-tree path).
execute_process(COMMAND "${PREFIX}/bin/corvanel-cli" WORKING_DIRECTORY "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT output MATCHES "corvanel-cli solve FILE")
  message(FATAL_ERROR "bin/corvanel-cli gives no usage (${status}):\n${output}")
endif()

# The PNG is the icon at the size of its folder.
file(READ "${PREFIX}/share/icons/hicolor/256x256/apps/corvanel.png" header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452(........)(........)$"
   OR NOT CMAKE_MATCH_1 STREQUAL "00000100" OR NOT CMAKE_MATCH_2 STREQUAL "00000100")
  message(FATAL_ERROR "share/icons/hicolor/256x256/apps/corvanel.png is not a 256x256 PNG: ${header}")
endif()
# readme.txt is the README as text.
file(STRINGS "${PREFIX}/share/doc/corvanel/readme.txt" title LIMIT_COUNT 2)
if(NOT title STREQUAL "Corvanel;========")
  message(FATAL_ERROR "readme.txt does not start with the README's title: ${title}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing: scripts/install-deps.sh installs it")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/corvanel.desktop"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          "${PREFIX}/share/metainfo/org.corvanel.corvanel.metainfo.xml"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${output}")
  endif()
else()
  message(STATUS "appstreamcli is not installed: the metainfo is not validated")
endif()

file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "install tree complete")
