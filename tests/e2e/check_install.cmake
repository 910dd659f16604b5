# Installs the build into a scratch prefix and checks that the desktop finds the program there:
# the binary, the desktop entry naming it and its icon, the icon in every hicolor size, the AppStream
# metadata, the compressed manual page and the Debian copyright and changelog.
# Run with: cmake -DBUILD_DIR=<build tree> -DPREFIX=<scratch dir> -DSIZES=<sizes> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

include(GNUInstallDirs)
set(expected "${CMAKE_INSTALL_BINDIR}/velmarch" "${CMAKE_INSTALL_DATADIR}/applications/velmarch.desktop"
    "${CMAKE_INSTALL_DATADIR}/metainfo/org.example.velmarch.metainfo.xml" "${CMAKE_INSTALL_MANDIR}/man1/velmarch.1.gz"
    "${CMAKE_INSTALL_DATADIR}/doc/velmarch/copyright" "${CMAKE_INSTALL_DATADIR}/doc/velmarch/changelog.gz")
foreach(size IN LISTS SIZES)
  list(APPEND expected "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps/velmarch.png")
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/velmarch.desktop" entry)
foreach(line "Exec=velmarch" "Icon=velmarch" "Type=Application")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
