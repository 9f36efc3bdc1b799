# Compiled resources: vrx_add_resources(TARGET SCRIPT.rc [HEADERS FOLDER...])
# compiles a resource script with tools/rc into C++ data and builds it into
# TARGET (an executable or a shared library), whose module then owns the
# resources. Files named in the script are looked up beside it, then in the
# HEADERS folders and the platform headers (for windows.h).
# An installed package points VRX_RC_COMMAND and VRX_PLATFORM_INCLUDE at its
# own compiler and headers before including this file.
if(NOT DEFINED VRX_RC_COMMAND)
  set(VRX_RC_COMMAND vrx_rc)
  set(VRX_PLATFORM_INCLUDE ${PROJECT_SOURCE_DIR}/platform/include)
endif()

function(vrx_add_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 RES "" "" "HEADERS")
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(stem ${script} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_resources.cpp)
  set(include_args -I ${VRX_PLATFORM_INCLUDE})
  foreach(dir ${RES_HEADERS})
    get_filename_component(dir_path ${dir} ABSOLUTE)
    list(APPEND include_args -I ${dir_path})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${VRX_RC_COMMAND} ${script_path} ${output} ${include_args} --depfile ${output}.d
    DEPENDS ${VRX_RC_COMMAND} ${script_path}
    DEPFILE ${output}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
