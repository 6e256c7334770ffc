# Removes what the install rules of a build folder put under a prefix, from
# DESTDIR too when it is set. The list of files comes from installing that
# build into a scratch folder, so it can never drift from the install rules.
# Usage: cmake -D BUILD=folder -D PREFIX=/usr/local -P cmake/uninstall.cmake
if(NOT BUILD OR NOT PREFIX)
  message(FATAL_ERROR "usage: cmake -D BUILD=folder -D PREFIX=prefix -P uninstall.cmake")
endif()
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
set(scratch ${BUILD}/uninstall-list)
file(REMOVE_RECURSE ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install ${BUILD} --prefix ${scratch}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${scratch} ${scratch}/*)
file(REMOVE_RECURSE ${scratch})
set(root "$ENV{DESTDIR}${PREFIX}")
foreach(file IN LISTS installed)
  if(EXISTS "${root}/${file}" OR IS_SYMLINK "${root}/${file}")
    message(STATUS "Removing: ${root}/${file}")
    file(REMOVE "${root}/${file}")
  endif()
endforeach()
# The folders named veldran are veldran's own (the documentation, the
# header's and the CMake package's); the others are shared.
set(own_folders)
foreach(file IN LISTS installed)
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(folder_name "${folder}" NAME)
  if(folder_name STREQUAL "veldran")
    list(APPEND own_folders "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
  file(GLOB left "${root}/${folder}/*")
  if(IS_DIRECTORY "${root}/${folder}" AND NOT left)
    message(STATUS "Removing: ${root}/${folder}")
    file(REMOVE_RECURSE "${root}/${folder}")
  endif()
endforeach()
