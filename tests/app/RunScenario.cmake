# Runs a uiscenario script, prints what it printed, and compares the shot
# main.png with a golden (KESTRELON_UPDATE_GOLDENS=1 copies it over;
# without GOLDEN nothing is compared).
#
# SHOW_TIPS (0 or 1) with DEVICE (the device tree): the translator's
# ShowTips setting is written into the tree's registry first, so that the
# run starts with or without Tip of the Day.
if(DEFINED SHOW_TIPS)
  set(store "${DEVICE}/registry.txt")
  set(settings "")
  if(EXISTS "${store}")
    file(READ "${store}" settings)
  endif()
  string(REGEX REPLACE "HKEY_CURRENT_USER\tSoftware\\\\Pembrolite\\\\MTENES\tShowTips\t[^\n]*\n" "" settings "${settings}")
  string(APPEND settings "HKEY_CURRENT_USER\tSoftware\\Pembrolite\\MTENES\tShowTips\tREG_DWORD\t${SHOW_TIPS}\n")
  file(WRITE "${store}" "${settings}")
endif()
# DEVICE_FILE: a file copied into the tree's "\My Documents" first.
if(DEFINED DEVICE_FILE)
  file(COPY "${DEVICE_FILE}" DESTINATION "${DEVICE}/My Documents")
endif()
# WAVE: the program's speech goes into this WAV file, which must then
# hold some sound.
if(DEFINED WAVE)
  file(REMOVE "${WAVE}")
  set(ENV{KESTRELON_WAVE_FILE} "${WAVE}")
endif()
execute_process(COMMAND ${UISCENARIO} ${SCENARIO} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "uiscenario ended with ${status}")
endif()
if(DEFINED WAVE)
  if(NOT EXISTS "${WAVE}")
    message(FATAL_ERROR "no sound: ${WAVE} was not written")
  endif()
  file(SIZE "${WAVE}" wave_size)
  if(wave_size LESS_EQUAL 44)
    message(FATAL_ERROR "no sound in ${WAVE}")
  endif()
  message("sound: ${wave_size} bytes in ${WAVE}")
endif()
if(NOT DEFINED GOLDEN)
  return()
endif()
if("$ENV{KESTRELON_UPDATE_GOLDENS}" STREQUAL "1")
  file(COPY_FILE main.png ${GOLDEN})
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files main.png ${GOLDEN} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message("main.png differs from the golden ${GOLDEN}")
endif()
