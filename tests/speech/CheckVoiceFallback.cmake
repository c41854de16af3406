# The espeak voice build with a phoneme table for another espeak-ng version:
# it must say so, write the formant voice (as voicebuild.py does) and leave
# no licence notice behind.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SOURCE}/data/voice/espeak-phonemes.tsv table)
string(REGEX REPLACE "%espeak\t[^\n]*" "%espeak\t0.1" table "${table}")
file(WRITE ${WORK}/phonemes.tsv "${table}")
file(WRITE ${WORK}/NOTICE "stale\n")
execute_process(
  COMMAND ${PYTHON} -B ${SOURCE}/tools/voicebuild/voiceespeak.py ${WORK}/phonemes.tsv ${DIPHONES}
          ${SOURCE}/data/voice/formants.tsv ${CORPUS} ${WORK}/work ${WORK}/VoiceData.cpp ${WORK}/REPORT.txt
          --notice ${WORK}/NOTICE --copyright /usr/share/doc/espeak-ng-data/copyright
  RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the build failed (${status}): ${out}")
endif()
if(NOT out MATCHES "the phoneme table is for 0.1; building the formant voice")
  message(FATAL_ERROR "no message of the version: ${out}")
endif()
if(EXISTS ${WORK}/NOTICE)
  message(FATAL_ERROR "the notice of the derived voice stayed")
endif()
execute_process(
  COMMAND ${PYTHON} -B ${SOURCE}/tools/voicebuild/voicebuild.py ${SOURCE}/data/voice/formants.tsv
          ${WORK}/Formant.cpp ${WORK}/FORMANT-REPORT.txt RESULT_VARIABLE status)
file(READ ${WORK}/VoiceData.cpp written)
file(READ ${WORK}/Formant.cpp formant)
if(NOT status EQUAL 0 OR NOT written STREQUAL formant)
  message(FATAL_ERROR "the voice written is not the formant voice")
endif()
