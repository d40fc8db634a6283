# Fails when the executable EXE names one of the DLLS (comma-separated) in its import
# table, read with OBJDUMP: such a DLL would be loaded with the process again,
# at every start, instead of on the first call of one of its functions.
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${table}")
if(NOT names)
  message(FATAL_ERROR "no import table found in ${EXE}")
endif()
string(REPLACE "," ";" dlls "${DLLS}")
foreach(entry IN LISTS names)
  string(REGEX REPLACE "^DLL Name: *" "" name "${entry}")
  string(TOLOWER "${name}" name)
  foreach(dll IN LISTS dlls)
    if(name STREQUAL "${dll}.dll")
      message(FATAL_ERROR "${EXE} imports ${name} with the process: link its functions "
                          "through the delay-load list windows/delay_load/${dll}.def instead")
    endif()
  endforeach()
endforeach()
