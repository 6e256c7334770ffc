# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS). In
# the shared library's package the ldconfig calls that CPack writes into
# postinst and postrm give way to the dpkg trigger Debian uses for them, so
# the package has no maintainer scripts at all; and it gets its symbols file
# (libveldran.symbols beside this script: each symbol with the version that
# first had it), from which dpkg-shlibdeps gives a program that uses the
# library the lowest version it can run with.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  if(NOT name MATCHES "^libveldran[0-9]+_")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  file(WRITE ${tree}/DEBIAN/triggers "activate-noawait ldconfig\n")
  file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/libveldran.symbols ${tree}/DEBIAN/symbols)
  file(CHMOD ${tree}/DEBIAN/triggers ${tree}/DEBIAN/symbols PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${package} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
