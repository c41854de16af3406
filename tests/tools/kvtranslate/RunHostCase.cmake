# cmake -DHOST=<kvtranslate> -DCASE=<case folder> -DWORK=<scratch folder>
#       [-DLIBRARY=<engine library>] -P RunHostCase.cmake
#
# Runs the host on a case folder and compares what it wrote:
#   args     the arguments, one a line (optional)
#   input    the bytes on stdin, or
#   repeat   "<count> <character>": one line of that many characters,
#            which is also the expected stdout
#   stdout   expected bytes on stdout (without repeat)
#   stderr   expected text on stderr
#   status   expected exit status
#   alone    present: the host runs from a copy in a folder of its own,
#            with the library beside it and no DATA
#   tiny     present: the same, with the tiny data set (TINY_DATA) as DATA
cmake_minimum_required(VERSION 3.20)

set(args "")
if(EXISTS ${CASE}/args)
  file(STRINGS ${CASE}/args args)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(host ${HOST})
if(EXISTS ${CASE}/alone OR EXISTS ${CASE}/tiny)
  get_filename_component(host_dir ${HOST} DIRECTORY)
  file(COPY ${HOST} ${host_dir}/libkestrelon.so.1 DESTINATION ${WORK}/alone FOLLOW_SYMLINK_CHAIN)
  get_filename_component(host_name ${HOST} NAME)
  set(host ${WORK}/alone/${host_name})
  if(EXISTS ${CASE}/tiny)
    file(COPY ${TINY_DATA}/ DESTINATION ${WORK}/alone/DATA)
  endif()
elseif(LIBRARY)
  list(PREPEND args -l ${LIBRARY})
endif()

if(EXISTS ${CASE}/repeat)
  file(READ ${CASE}/repeat repeat_args)
  string(STRIP "${repeat_args}" repeat_args)
  string(REPLACE " " ";" repeat_args "${repeat_args}")
  list(GET repeat_args 0 count)
  list(GET repeat_args 1 character)
  string(REPEAT "${character}" ${count} line)
  file(WRITE ${WORK}/input "${line}\n")
  file(WRITE ${WORK}/expected "${line}\n")
else()
  configure_file(${CASE}/input ${WORK}/input COPYONLY)
  configure_file(${CASE}/stdout ${WORK}/expected COPYONLY)
endif()

execute_process(COMMAND ${host} ${args}
                INPUT_FILE ${WORK}/input OUTPUT_FILE ${WORK}/stdout ERROR_FILE ${WORK}/stderr
                RESULT_VARIABLE status)
file(READ ${CASE}/status expected_status)
string(STRIP "${expected_status}" expected_status)
file(READ ${WORK}/stderr got_stderr)
file(READ ${CASE}/stderr expected_stderr)
# @DEVICE_WORK@: the scratch folder as the engine names it (device-style,
# upper case); @DEVICE_WORK_AS_IS@ the same in its own case.
string(REPLACE "/" "\\" device_work "${WORK}")
string(REPLACE "@DEVICE_WORK_AS_IS@" "${device_work}" expected_stderr "${expected_stderr}")
string(TOUPPER "${device_work}" device_work)
string(REPLACE "@DEVICE_WORK@" "${device_work}" expected_stderr "${expected_stderr}")
string(REPLACE "@WORK@" "${WORK}" expected_stderr "${expected_stderr}")

set(failed FALSE)
if(NOT status STREQUAL expected_status)
  message("exit status ${status}, expected ${expected_status}")
  set(failed TRUE)
endif()
if(NOT got_stderr STREQUAL expected_stderr)
  message("stderr:\n${got_stderr}expected:\n${expected_stderr}")
  set(failed TRUE)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/stdout ${WORK}/expected
                RESULT_VARIABLE differ)
if(differ)
  file(READ ${WORK}/stdout got_stdout HEX)
  file(READ ${WORK}/expected expected_stdout HEX)
  string(SUBSTRING "${got_stdout}" 0 400 got_stdout)
  string(SUBSTRING "${expected_stdout}" 0 400 expected_stdout)
  message("stdout (hex):\n${got_stdout}\nexpected:\n${expected_stdout}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "case ${CASE} failed")
endif()
