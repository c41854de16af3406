# kestrelon_module(<target> DEPENDS <targets...>)
# A static library made of every source file in the calling folder.
function(kestrelon_module target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPENDS)
      target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_DEPENDS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    endif()
  endif()
endfunction()

# kestrelon_test(<name> LIBS <targets...>)
# One GoogleTest program made of every *Test.cpp in the calling folder.
function(kestrelon_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()


# kestrelon_resources(<target> <script.rc> [INCLUDES <folders...>]
#                     [DEPENDS <targets or files...>])
# Compiles the resource script with tools/rc into a source of the target, so
# that the program or library carries its resources. DEPENDS names what the
# script reads that the build makes (the pictures of kestrelon_art).
function(kestrelon_resources target script)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEPENDS" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(script_name ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
  set(include_args "")
  foreach(folder ${ARG_INCLUDES})
    list(APPEND include_args -I ${folder})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND rc ${include_args} --depfile ${out}.d -o ${out} ${script_path}
    DEPENDS rc ${script_path} ${ARG_DEPENDS}
    DEPFILE ${out}.d
    COMMENT "Compiling the resources ${script_name}.rc of ${target}")
  target_sources(${target} PRIVATE ${out})
endfunction()

# kestrelon_art(<name> <picture.art>...)
# Turns each text picture into <name>/<stem>.bmp of the current build folder
# with tools/art, under a target <name>. Sets <name>_DIR to that folder (for
# the INCLUDES of kestrelon_resources) and <name>_FILES to the BMPs.
function(kestrelon_art name)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(files "")
  foreach(picture ${ARGN})
    get_filename_component(picture_path ${picture} ABSOLUTE)
    get_filename_component(stem ${picture} NAME_WE)
    set(out ${dir}/${stem}.bmp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND art -o ${out} ${picture_path}
      DEPENDS art ${picture_path}
      COMMENT "Drawing ${stem}.bmp")
    list(APPEND files ${out})
  endforeach()
  add_custom_target(${name} DEPENDS ${files})
  set(${name}_DIR ${dir} PARENT_SCOPE)
  set(${name}_FILES ${files} PARENT_SCOPE)
endfunction()
