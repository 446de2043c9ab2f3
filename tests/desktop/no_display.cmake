# Without a display the window program says so in one line and leaves with
# status 2 (no abort, nothing written), and `make run` (scripts/run.sh)
# says so in one line and solves the problem file with the console solver.
# Both with no display named and with a display that cannot be reached.
#
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DWORK=<empty folder to use> -P no_display.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/options.ini" "[chess]\nLichessLevels=-1\nWarnAboutSecondInstanceOfProgram=0\n")
file(WRITE "${WORK}/mate.cp" "UTF-8\n1 #2\n{\n    FEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n    Answer: Kf8-g7\n}\n")
set(unset -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)

# case name; the display given; the reason the program gives
set(cases "none" "" "neither DISPLAY nor WAYLAND_DISPLAY is set"
          "unreachable" ":4321" "cannot connect to DISPLAY=:4321")
while(cases)
  list(POP_FRONT cases name display reason)
  set(given "")
  if(display)
    set(given DISPLAY=${display})
  endif()
  set(tail "so the window cannot open; corvanel-cli solves without one, and `make screenshot` or `xvfb-run corvanel FILE` shows the window on a virtual display")

  file(GLOB before RELATIVE "${WORK}" "${WORK}/*")
  execute_process(COMMAND env ${unset} ${given} "${BUILD_DIR}/src/corvanel" mate.cp WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 2 OR NOT output STREQUAL ""
     OR NOT errors STREQUAL "corvanel: no display (${reason}), ${tail}\n")
    message(FATAL_ERROR "${name}: the window program gave status ${status}, output '${output}', errors '${errors}'")
  endif()
  file(GLOB after RELATIVE "${WORK}" "${WORK}/*")
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "${name}: the window program left ${after} where there was ${before}")
  endif()

  execute_process(COMMAND env ${unset} ${given} bash "${SOURCE_DIR}/scripts/run.sh" "${BUILD_DIR}" mate.cp
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(REGEX MATCH "^[^\n]*" first "${output}")
  if(NOT status EQUAL 0 OR NOT first MATCHES "^make run: .*so the console solver solves mate.cp instead; `make screenshot` or `xvfb-run -a make run` shows the window on a virtual display$"
     OR NOT output MATCHES "\nProblem 1 read from file\\.\n.*Test #1 M0 ok.*\n1 passed, 0 failed\n$")
    message(FATAL_ERROR "${name}: make run gave status ${status}, output '${output}', errors '${errors}'")
  endif()
  if(NOT display AND NOT first MATCHES "no display \\(neither DISPLAY nor WAYLAND_DISPLAY is set\\)")
    message(FATAL_ERROR "${name}: make run does not say why: ${first}")
  endif()
endwhile()
file(REMOVE_RECURSE "${WORK}")
