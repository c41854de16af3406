# cmake -DTOOL=<speechtables> -DTABLES=<speech/tables> -DWORK=<folder> -P CheckSpeechTables.cmake
#
# The table generator accepts the tables as they are and refuses a damaged
# copy with the file and line of the fault.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/good ${WORK}/out)
file(COPY ${TABLES}/ DESTINATION ${WORK}/good)
execute_process(COMMAND ${TOOL} ${WORK}/good ${WORK}/out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tables were refused: ${err}")
endif()

function(expect_refused name file line pattern)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(COPY ${TABLES}/ DESTINATION ${WORK}/${name})
  file(APPEND ${WORK}/${name}/${file} "${line}\n")
  execute_process(COMMAND ${TOOL} ${WORK}/${name} ${WORK}/out RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: expected a refusal matching '${pattern}', got ${rc}: ${err}")
  endif()
endfunction()

expect_refused(phoneme dictionary.txt "zzz = q9" "dictionary.txt:[0-9]+: error: unknown phoneme name: q9")
expect_refused(keys dictionary.txt "zzz = a" "dictionary.txt:0: error: the dictionary must hold 207 keys")
expect_refused(lexicon lexicon.txt "zzz = C 0 0" "lexicon.txt:0: error: the lexicon must hold 68 words")
expect_refused(state transitions.txt "53 Otherwise 0" "transitions.txt:[0-9]+: error: nothing may follow")
expect_refused(name symbols.txt "112 abcde" "symbols.txt:[0-9]+: error: a symbol name has at most 4 characters")
