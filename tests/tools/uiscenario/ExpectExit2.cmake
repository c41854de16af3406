# cmake -DTOOL=... -DSCRIPT=... -P ExpectExit2.cmake: the script's third
# line is bad; the tool must stop before running anything, naming it.
execute_process(COMMAND ${TOOL} ${SCRIPT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit ${status}, not 2: ${out}${err}")
endif()
if(NOT err MATCHES "bad.txt:3: missing y")
  message(FATAL_ERROR "no line number in: ${err}")
endif()
if(out MATCHES "start")
  message(FATAL_ERROR "ran before reading the whole script: ${out}")
endif()
