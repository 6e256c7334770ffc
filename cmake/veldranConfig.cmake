# find_package(veldran): the targets veldran::veldran (libveldran.so.1) and
# veldran::veldran_static (libveldran.a), with the header's folder.
include("${CMAKE_CURRENT_LIST_DIR}/veldranTargets.cmake")
