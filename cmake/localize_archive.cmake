# Remakes libveldran.a as one object in which the core's own functions and
# data are local: only the C interface's names stay global, as in the
# shared library. Run after the archive is made (a POST_BUILD step):
#   cmake -D AR=... -D RANLIB=... -D LINKER=... -D NM=... -D OBJCOPY=...
#         -D OBJECTS="a.o;b.o" -D ARCHIVE=libveldran.a -D WORK=folder -P localize_archive.cmake
# Only strong definitions (nm's T, D, B, R) are made local. The weak and
# unique ones are template instances of the C++ library and Boost kept in
# COMDAT groups, which a program's own copies may replace at link time; made
# local, they would leave references into sections the linker discards.
set(merged ${WORK}/veldran.o)
set(list_file ${WORK}/internal_names.txt)
execute_process(COMMAND ${LINKER} -r -o ${merged} ${OBJECTS} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NM} -g --defined-only ${merged} OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${names}")
set(internal "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* [TDBR] (.+)$")
    set(name ${CMAKE_MATCH_1})
    if(NOT name MATCHES "^veldran_")
      string(APPEND internal "${name}\n")
    endif()
  endif()
endforeach()
file(WRITE ${list_file} "${internal}")
execute_process(COMMAND ${OBJCOPY} --localize-symbols=${list_file} ${merged} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ARCHIVE})
execute_process(COMMAND ${AR} qcD ${ARCHIVE} ${merged} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${RANLIB} -D ${ARCHIVE} COMMAND_ERROR_IS_FATAL ANY)
