# cmake -DRULEC=<rulec> -DWORK=<scratch folder> -P RunRulec.cmake
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out ${WORK}/refused ${WORK}/good)
file(WRITE ${WORK}/good/a.rules "@rule good Procedure\na();\n@keyed house good 2\n")
file(WRITE ${WORK}/refused/a.rules "@rule good Procedure\na();\n@keyed house good 70000\n")

function(expect_files what expected)
  file(GLOB found RELATIVE ${WORK}/out LIST_DIRECTORIES true ${WORK}/out/* ${WORK}/out/.*)
  list(SORT found)
  if(NOT "${found}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: the output folder holds \"${found}\", not \"${expected}\"")
  endif()
endfunction()

execute_process(COMMAND ${RULEC} ${WORK}/out ESGEN ${WORK}/refused
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "a.rules:3: the store refused the entry")
  message(FATAL_ERROR "refused set: status ${status}, stderr: ${errors}")
endif()
expect_files("after the refused set" "")

execute_process(COMMAND ${RULEC} ${WORK}/out ESGEN ${WORK}/good
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "good set: status ${status}, stderr: ${errors}")
endif()
expect_files("after the good set" "engspa.RUL")

execute_process(COMMAND ${RULEC} ${WORK}/out ESGEN ${WORK}/good
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "already holds the set ESGEN")
  message(FATAL_ERROR "second run: status ${status}, stderr: ${errors}")
endif()
expect_files("after the second run" "engspa.RUL")
