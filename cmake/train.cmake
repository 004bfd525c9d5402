# Runs the training build of veltrix and hands its counts to the release's objects (see
# CMakeLists.txt):
#   cmake -DVELTRIX=... -DMAKE_INPUTS=... -DEXAMPLE=... -DWORK=... -DCOUNTS=... -DRELEASE=...
#         -DSTAMP=... -P train.cmake
# The runs cover what a build does: generated listings and templates of two sizes with the
# options of several kinds of program, and the example; none of them starts a compiler. Their
# exit status does not matter; what they count does.

# Counts add up from run to run, so the last training's go first.
file(GLOB_RECURSE old_counts "${COUNTS}/*.gcda")
if(old_counts)
  file(REMOVE ${old_counts})
endif()
file(REMOVE_RECURSE "${WORK}")

# Builds program in dir once with each set of options.
set(option_sets "/SPIN/HYDRA/XTAL1/PLL16X/80MHZ" "/TEST/LOG" "/DEBUG/XTAL2" "/SPIN/PLL8X")
function(train_in dir program)
  foreach(options IN LISTS option_sets)
    execute_process(COMMAND "${VELTRIX}" ${program} ${options} WORKING_DIRECTORY "${dir}"
                    OUTPUT_QUIET ERROR_QUIET)
  endforeach()
endfunction()

foreach(lines 2000 20000)
  set(dir "${WORK}/n${lines}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${MAKE_INPUTS}" "${dir}" ${lines} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The training inputs could not be made in ${dir}")
  endif()
  train_in("${dir}" bench)
endforeach()
file(COPY "${EXAMPLE}/" DESTINATION "${WORK}/hello")
train_in("${WORK}/hello" hello)

# A count file lies beside its object, CMakeFiles/<target>.dir/src/<source>.gcda, and the
# release's object of the same source has the same name in the release's build folder.
file(GLOB_RECURSE counts RELATIVE "${COUNTS}" "${COUNTS}/CMakeFiles/*.gcda")
set(copied 0)
foreach(count IN LISTS counts)
  configure_file("${COUNTS}/${count}" "${RELEASE}/${count}" COPYONLY)
  math(EXPR copied "${copied} + 1")
endforeach()
if(copied EQUAL 0)
  message(FATAL_ERROR "The training runs of ${VELTRIX} counted nothing")
endif()
file(WRITE "${STAMP}" "${copied} count files\n")
