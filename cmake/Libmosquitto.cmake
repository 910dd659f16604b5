# libmosquitto as the imported target Velmarch::Libmosquitto: Debian's shared library through
# pkg-config, or on Windows the static library that scripts/windows-libraries cross-builds.
if(TARGET Velmarch::Libmosquitto)
  return()
endif()
find_package(Threads REQUIRED)

if(WIN32)
  find_path(VELMARCH_MOSQUITTO_INCLUDE_DIR mosquitto.h REQUIRED
            DOC "libmosquitto's header (scripts/bootstrap windows builds it into .cache/windows)")
  find_library(VELMARCH_MOSQUITTO_LIBRARY mosquitto_static REQUIRED DOC "libmosquitto, static, for Windows")
  add_library(Velmarch::Libmosquitto STATIC IMPORTED GLOBAL)
  set_target_properties(Velmarch::Libmosquitto PROPERTIES
    IMPORTED_LOCATION ${VELMARCH_MOSQUITTO_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${VELMARCH_MOSQUITTO_INCLUDE_DIR}
    # Without it the header declares every function as imported from the DLL.
    INTERFACE_COMPILE_DEFINITIONS LIBMOSQUITTO_STATIC
    INTERFACE_LINK_LIBRARIES "ws2_32;Threads::Threads")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBMOSQUITTO REQUIRED IMPORTED_TARGET GLOBAL libmosquitto)
  add_library(Velmarch::Libmosquitto ALIAS PkgConfig::LIBMOSQUITTO)
endif()
