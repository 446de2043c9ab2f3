# Runs the training build on the sample problems in a fresh folder; its
# counts land beside the optimised core's objects (see CMakeLists.txt).
#   cmake -DTRAINER=... -DPROBLEMS=... -DRUN=... -DPROFILE=... -DSTAMP=... -P train.cmake
# The counts of an earlier run go first: the run would add to them.
file(GLOB_RECURSE earlier "${PROFILE}/*.gcda")
if(earlier)
  file(REMOVE ${earlier})
endif()
file(REMOVE_RECURSE "${RUN}")
file(MAKE_DIRECTORY "${RUN}")
file(COPY "${PROBLEMS}" DESTINATION "${RUN}")
# No queries to the online tablebase: the run must not depend on the network.
file(WRITE "${RUN}/options.ini" "[chess]\nLichessLevels=-1\n")
get_filename_component(problems "${PROBLEMS}" NAME)
execute_process(COMMAND "${TRAINER}" solve "${problems}" --threads 1
                WORKING_DIRECTORY "${RUN}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The training run failed (status ${status}): ${errors}")
endif()
file(REMOVE_RECURSE "${RUN}")
file(TOUCH "${STAMP}")
