# The Windows download: velmarch-<version>-win64.zip holding the program, linked statically, its own
# licence as LICENSE.txt, README-Windows.txt and THIRD-PARTY-NOTICES.txt. `cmake --build --preset windows --target package`
# makes it in the build folder.
include(${CMAKE_CURRENT_LIST_DIR}/notices.cmake)

install(TARGETS velmarch RUNTIME DESTINATION .)
# The copy that is installed or packed must need nothing but Windows; otherwise no zip is made.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" -DOBJDUMP=${CMAKE_OBJDUMP}
                          \"-DPROGRAM=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:velmarch>\"
                          -P \"${PROJECT_SOURCE_DIR}/packaging/windows/check_imports.cmake\"
                  COMMAND_ERROR_IS_FATAL ANY)")

set(velmarch_windows_texts ${CMAKE_BINARY_DIR}/packaging/windows)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README-Windows.txt ${velmarch_windows_texts}/README-Windows.lf.txt @ONLY)
file(READ ${velmarch_windows_texts}/README-Windows.lf.txt readme)
velmarch_write_windows_text(${velmarch_windows_texts}/README-Windows.txt "${readme}")
velmarch_write_notices(${velmarch_windows_texts}/THIRD-PARTY-NOTICES.txt)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
velmarch_write_windows_text(${velmarch_windows_texts}/LICENSE.txt "${licence}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${velmarch_windows_texts}/LICENSE.txt ${velmarch_windows_texts}/README-Windows.txt
              ${velmarch_windows_texts}/THIRD-PARTY-NOTICES.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME velmarch)
set(CPACK_PACKAGE_VENDOR Velmarch)
set(CPACK_PACKAGE_FILE_NAME velmarch-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
