# cmake -DIN=<UTF-8 text> -DOUT=<file> -P EngineText.cmake
#
# Writes a text source of the data folder as the engine reads it: lines
# ended by CR LF (the engine's text mode ends a line only there) and
# Windows-1252 bytes. iconv (glibc) does the conversion and refuses a
# character without a Windows-1252 byte.
cmake_minimum_required(VERSION 3.20)

if(NOT IN OR NOT OUT)
  message(FATAL_ERROR "IN and OUT must be set")
endif()

file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}.utf8" "${text}")
execute_process(COMMAND iconv -f UTF-8 -t WINDOWS-1252 "${OUT}.utf8"
                OUTPUT_FILE "${OUT}" RESULT_VARIABLE result ERROR_VARIABLE message)
file(REMOVE "${OUT}.utf8")
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${IN}: not convertible to Windows-1252: ${message}")
endif()
