# cmake -DTOOL=... -DSCRIPT=... -DSHOT=<file> -DGOLDEN=... -DEXPECT=<regex> -P ExpectShot.cmake:
# the scenario runs on a 240x320 screen, prints what EXPECT matches, and
# its shot is the golden picture, byte for byte.
set(ENV{KESTRELON_SCREEN} "240x320")
file(REMOVE ${SHOT})
execute_process(COMMAND ${TOOL} ${SCRIPT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit ${status}: ${out}${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "no match for ${EXPECT} in: ${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SHOT} ${GOLDEN} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${SHOT} (in ${CMAKE_CURRENT_BINARY_DIR}) differs from ${GOLDEN}")
endif()
