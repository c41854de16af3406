# cmake -DROOT=<source tree> -P CheckUniqueClasses.cmake
#
# Fails when two headers of the engine, the platform layer or the tools
# define a class or struct of the same name at file level. Static libraries
# link such a pair without a word, and the program then runs whichever copy
# the linker met first.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

file(GLOB_RECURSE headers RELATIVE "${ROOT}" "${ROOT}/platform/*.h" "${ROOT}/engine/*.h"
     "${ROOT}/tools/*.h")
set(failures 0)
foreach(header IN LISTS headers)
  file(STRINGS "${ROOT}/${header}" lines REGEX "^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( :[^;]*)? *{")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^(class|struct) ([A-Za-z_][A-Za-z0-9_]*).*$" "\\2" name "${line}")
    if(DEFINED seen_${name})
      message("${name} is defined in ${seen_${name}} and in ${header}")
      math(EXPR failures "${failures} + 1")
    else()
      set(seen_${name} "${header}")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} class name(s) defined twice")
endif()
message(STATUS "every class is defined once")
