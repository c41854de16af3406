# cmake -DTOOL=... -DSCRIPT=... -DSCREEN=WxH -DGOLDEN=... -P ExpectCard.cmake:
# the card scenario runs on a screen of that size and its shot is the
# card's golden picture, byte for byte (one PNG writer makes both).
set(ENV{KESTRELON_SCREEN} "${SCREEN}")
string(REPLACE "x" "," corner "${SCREEN}")
file(REMOVE card.png)
execute_process(COMMAND ${TOOL} ${SCRIPT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit ${status}: ${out}${err}")
endif()
if(NOT out MATCHES "\"KvCard\" \"Test card\" \\(0,0\\)-\\(${corner}\\) visible active.*shot card.png")
  message(FATAL_ERROR "no card window or no shot in: ${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files card.png ${GOLDEN} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "card.png (in ${CMAKE_CURRENT_BINARY_DIR}) differs from ${GOLDEN}")
endif()
