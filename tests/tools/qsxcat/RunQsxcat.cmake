# Runs qsxcat (HOST) on the samples of DIR in the folder WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected)
  execute_process(COMMAND ${HOST} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err WORKING_DIRECTORY ${WORK})
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "qsxcat ${ARGN}: status ${status}, not ${expected}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(same a b)
  file(SHA256 ${a} ha)
  file(SHA256 ${b} hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

run(0 ${DIR}/sample.qsx copy.qsx)
same(${DIR}/sample.qsx ${WORK}/copy.qsx)
run(0 copy.qsx copy2.qsx)
same(${DIR}/sample.qsx ${WORK}/copy2.qsx)

run(0 --object 0 ${DIR}/sample.qsx object.bin)
same(${DIR}/object.bin ${WORK}/object.bin)
run(1 --object 1 ${DIR}/sample.qsx none.bin)

run(0 --dump ${DIR}/sample.qsx)
foreach(line "header <da0s\"Sample\">" "dh <dh0n4096s\"one\"s\"two\"n0024s\"three\">"
             "style 1025 based on 1024 kind 1 \"auto\" <cb1l1><sa0l0><cf1s\"Tahoma\">"
             "object 0 5000 bytes" "codes 3 <pa1n1025>" "text \"end.\"")
  string(FIND "${output}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the dump lacks: ${line}\n${output}")
  endif()
endforeach()

run(1 ${DIR}/malformed.qsx refused.qsx)
if(EXISTS ${WORK}/refused.qsx)
  message(FATAL_ERROR "a refused copy left its output")
endif()
run(2 --dump)
