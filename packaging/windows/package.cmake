# The Windows download: velmarch-<version>-win64.zip holding the program, linked statically, and the
# README. `cmake --build --preset windows --target package` makes it in the build folder.
install(TARGETS velmarch RUNTIME DESTINATION .)
# The copy that is installed or packed must need nothing but Windows; otherwise no zip is made.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" -DOBJDUMP=${CMAKE_OBJDUMP}
                          \"-DPROGRAM=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:velmarch>\"
                          -P \"${PROJECT_SOURCE_DIR}/packaging/windows/check_imports.cmake\"
                  COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME velmarch)
set(CPACK_PACKAGE_VENDOR Velmarch)
set(CPACK_PACKAGE_FILE_NAME velmarch-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
