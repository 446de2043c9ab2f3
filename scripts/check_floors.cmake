# The floors of src/, low to high. A file may include headers of its own
# floor and of the floors below it; it reaches up only where the allow-list
# below says why. Nothing outside src/window/ includes a header of the
# window or of Qt: the engine runs without a window and the core links no Qt.
#
#   cmake -DSOURCE_DIR=<src folder> -P check_floors.cmake
#
# Every include that breaks a floor is printed, and the script fails. An
# allowance whose include is gone fails it too, so the list stays the truth
# (-DREPORT_UNUSED_ALLOWANCES=OFF leaves that out, for a tree that is not
# src/ itself).

cmake_minimum_required(VERSION 3.25)

set(FLOORS platform app codecs board chess registers problems heuristics online search engine view cli window)

# TChessboard is declared whole in board/chessboard.h from the chapters of
# every area, included inside its class body.
set(CHAPTER_HOST "board/chessboard.h")

# "file -> header": the includes that reach up a floor, each for a real use.
set(ALLOWED_UPWARD_INCLUDES
  # The host's default answer to AskMove is an empty std::optional of the
  # board's move record, which needs the record whole.
  "app/host.cpp -> board/moves/move.h"
  # The root chapter declares the online tablebase query of a root position
  # with the callback type through which the query answers: one alias, no
  # further includes.
  "board/chessboard.h -> online/tablebase_answer.h"
  # The blocked-figure list is counted against the thread's search root,
  # except in the problem's auxiliary mate search (m_bAuxMateSearch), where
  # the root is the top of the line.
  "board/record/heuristic_parameters_key.cpp -> problems/problem.h"
  # Tracing a black pawn's move back above the search root is allowed only
  # in the problem's auxiliary mate search (m_bAuxMateSearch).
  "chess/patterns/position_predicates.cpp -> problems/problem.h"
  # A pin of a promoting black pawn that only repeats an earlier position
  # counts within the problem's stipulated plies.
  "chess/pawns/black_promotions.cpp -> problems/problem.h"
  # A position is looked up in the temporary register of its own problem.
  "registers/register_probes.cpp -> problems/problem.h"
  # The key of a locked position is made only under the problem's
  # per-level workers with a single-queen mate, or at the search root.
  "registers/global/indexes/position_types.cpp -> problems/problem.h"
  # A register lookup waiting for another thread's load gives up when its
  # problem is stopped for all threads; the search's depth gate reads the
  # problem's all-solutions mode.
  "registers/global/register_container.cpp -> problems/problem.h"
  # The fill of a register over fixed squares places its positions on the
  # problem's start position, sets the problem's stipulation level by level
  # and waits while the problem is paused.
  "registers/global/custom/custom_register_fill.cpp -> problems/problem.h"
  # The root of the solved-problems database marks its problem's database
  # load as pending.
  "registers/solved_problems_db.cpp -> problems/problem.h"
  # The temporary register ends its clean-up when its problem is stopped for
  # all threads.
  "registers/temporary/aggregated_temporary_register.cpp -> problems/problem.h"
  # The temporary register keeps everything in safe mode and saves itself
  # on its problem's auto-save schedule, into the auto-save files.
  "registers/temporary/temporary_register.cpp -> problems/problem.h"
  "registers/temporary/temporary_register.cpp -> problems/solving/auto_save.h"
  # With two or more threads the problem's start position is the pass
  # driver's multithreaded root, which the problem builds and owns.
  "problems/problem.cpp -> search/threads/pass_driver.h"
  # The problem owns the board-pattern cache of the sea-snake heuristic,
  # creates it empty, copies it with the problem and counts it for the
  # register statistics.
  "problems/problem.cpp -> search/screening/board_pattern_cache.h"
  # The pass threads' wait prints the console progress line and ends the
  # run at the solving time limit; both are the run state the engine keeps.
  "search/threads/pass_driver.cpp -> engine/run_state.h"
  # The root move preparation asks for the heuristics once when the run
  # state's flag says so, and clears the flag.
  "search/root/root_move_preparation.cpp -> engine/run_state.h"
)

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "check_floors: give -DSOURCE_DIR=<src folder>")
endif()
if(NOT DEFINED REPORT_UNUSED_ALLOWANCES)
  set(REPORT_UNUSED_ALLOWANCES ON)
endif()

function(floor_of path result)
  string(REGEX MATCH "^[^/]+" first "${path}")
  list(FIND FLOORS "${first}" index)
  set(${result} ${index} PARENT_SCOPE)
endfunction()

set(breaches 0)
set(used_allowances)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.inc")
list(SORT files)
list(FIND FLOORS window window_floor)
foreach(file IN LISTS files)
  floor_of("${file}" file_floor)
  if(file_floor EQUAL -1)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]" found "${line}")
    set(header "${CMAKE_MATCH_1}")
    if(file_floor LESS window_floor AND line MATCHES "<Q(t|[A-Z])")
      message("floors: ${file} includes <${header}>: Qt belongs to the window alone")
      math(EXPR breaches "${breaches} + 1")
      continue()
    endif()
    floor_of("${header}" header_floor)
    if(header_floor LESS_EQUAL file_floor)
      continue()
    endif()
    if(file STREQUAL CHAPTER_HOST AND header MATCHES "_chapter\\.h$")
      continue()
    endif()
    set(entry "${file} -> ${header}")
    if(entry IN_LIST ALLOWED_UPWARD_INCLUDES)
      list(APPEND used_allowances "${entry}")
      continue()
    endif()
    list(GET FLOORS ${file_floor} lower)
    list(GET FLOORS ${header_floor} higher)
    message("floors: ${file} includes ${header}: ${lower} is below ${higher}")
    math(EXPR breaches "${breaches} + 1")
  endforeach()
endforeach()

if(REPORT_UNUSED_ALLOWANCES)
  foreach(entry IN LISTS ALLOWED_UPWARD_INCLUDES)
    if(NOT entry IN_LIST used_allowances)
      message("floors: the allowance \"${entry}\" names an include that is gone; take it off the list")
      math(EXPR breaches "${breaches} + 1")
    endif()
  endforeach()
endif()

if(breaches GREATER 0)
  message(FATAL_ERROR "floors: includes that break the floors: ${breaches}")
endif()
message(STATUS "floors: every include keeps to its floor")
