# The Calc extension as Debian packages an extension: unpacked, in
# LibreOffice's folder of bundled extensions, in the package
# libreoffice-veldran. It carries no library of its own and loads the
# system's libveldran.so.1 (libveldran1). calc/make_oxt.py writes its files
# with the SDK's IDL compiler; `make oxt` builds the .oxt for everyone else.
find_program(VELDRAN_UNOIDL_WRITE unoidl-write PATHS /usr/lib/libreoffice/sdk/bin NO_DEFAULT_PATH)
find_program(VELDRAN_CALC_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(VELDRAN_CALC STREQUAL "AUTO")
  if(VELDRAN_UNOIDL_WRITE AND VELDRAN_CALC_PYTHON)
    set(veldran_calc_on ON)
  else()
    set(veldran_calc_on OFF)
  endif()
elseif(VELDRAN_CALC)
  if(NOT VELDRAN_UNOIDL_WRITE OR NOT VELDRAN_CALC_PYTHON)
    message(FATAL_ERROR "VELDRAN_CALC needs the LibreOffice SDK's unoidl-write (Debian: libreoffice-dev) and /usr/bin/python3")
  endif()
  set(veldran_calc_on ON)
else()
  set(veldran_calc_on OFF)
endif()

if(veldran_calc_on)
  set(calc_sources XVeldranFunctions.idl veldran_functions.py pythonpath/veldran_library.py CalcAddIns.xcu
                   META-INF/manifest.xml veldran.components description.xml description-en.txt make_oxt.py)
  list(TRANSFORM calc_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/calc/)
  set(calc_unpacked ${PROJECT_BINARY_DIR}/calc/veldran)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/calc/unpacked.stamp
                     COMMAND ${VELDRAN_CALC_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/calc/make_oxt.py --version ${PROJECT_VERSION}
                             --unpacked ${calc_unpacked}
                     COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/calc/unpacked.stamp
                     DEPENDS ${calc_sources} VERBATIM)
  add_custom_target(veldran_calc ALL DEPENDS ${PROJECT_BINARY_DIR}/calc/unpacked.stamp)
  # Only the package installs it there: a plain install under a prefix
  # would put it where no LibreOffice looks (make install-calc adds the .oxt
  # with unopkg instead).
  install(CODE "
    if(VELDRAN_DEB_LAYOUT)
      set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/libreoffice/share/extensions\")
      file(COPY \"${calc_unpacked}\" DESTINATION \"\${folder}\"
           FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
           DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  " COMPONENT calc)
endif()
