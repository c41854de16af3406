# Lays out a device tree of the scenario's own (the translator's program
# folder from the build's tree, the exchange library, the stand-in trainer
# and its registry keys), runs the flash-card scenario on it and checks
# what the trainer printed.
set(root ${DEVICE})
file(MAKE_DIRECTORY "$ENV{XDG_RUNTIME_DIR}")
file(CHMOD "$ENV{XDG_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(REMOVE_RECURSE ${root})
set(program "${root}/Program Files/Pembrolite Translator")
file(MAKE_DIRECTORY "${program}" "${root}/Program Files/Pembrolite Shared" "${root}/Program Files/Mornvell")
file(TOUCH "${root}/device.root")
foreach(name product.ini KV_ENES.dll DATA)
  file(CREATE_LINK "${BUILD_DEVICE}/Program Files/Pembrolite Translator/${name}" "${program}/${name}" SYMBOLIC)
endforeach()
file(CREATE_LINK "${RELINK}" "${root}/Program Files/Pembrolite Shared/relink_8.dll" SYMBOLIC)
file(CREATE_LINK "${TRAINER}" "${root}/Program Files/Mornvell/trainer.exe" SYMBOLIC)
file(WRITE "${root}/registry.txt"
  "HKEY_CURRENT_USER\tSoftware\\Pembrolite\\WKENES\n"
  "HKEY_CURRENT_USER\tSoftware\\Pembrolite\\Mornvell\tPath\tREG_SZ\t\\Program Files\\Mornvell\\trainer.exe\n"
  "HKEY_CURRENT_USER\tSoftware\\Pembrolite\\MTENES\tShowTips\tREG_DWORD\t0\n")
set(ENV{KESTRELON_DEVICE_ROOT} "${root}")
execute_process(COMMAND ${UISCENARIO} ${SCENARIO} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "uiscenario ended with ${status}")
endif()
foreach(expected "trainer: record 1, language 9: cat" "trainer: record 2, language 10: gato"
                 "trainer: the translator closed its side")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing: ${expected}")
  endif()
endforeach()
