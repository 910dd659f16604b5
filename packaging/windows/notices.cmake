# THIRD-PARTY-NOTICES.txt for the Windows download: the copyright notices and licence texts of every
# library linked into velmarch.exe, taken from the files scripts/windows-libraries keeps under
# share/licenses in the cross-built libraries' prefix.

# One entry per component: its folder under share/licenses, then what it is and does, then its files.
set(velmarch_notice_components libevent mosquitto mingw-w64-runtime winpthreads)
set(velmarch_notice_libevent "libevent, the event loop and HTTP server (3-clause BSD licence)" LICENSE)
# libmosquitto's licence files hold only the licence's template: its own copyright notices (and those
# of the uthash headers built into it) come first, gathered from its sources.
set(velmarch_notice_mosquitto
    "libmosquitto, the MQTT client, used under the Eclipse Distribution License 1.0 (3-clause BSD)"
    COPYRIGHT-NOTICES LICENSE.txt edl-v10)
set(velmarch_notice_mingw-w64-runtime
    "the MinGW-w64 runtime: the program's start-up code and C runtime support (MinGW-w64 runtime licence)"
    COPYING.MinGW-w64-runtime.txt)
set(velmarch_notice_winpthreads "winpthreads, the threads behind std::thread (MIT licence and others)" COPYING)

# Writes text to file with Windows line ends, for Notepad and every other Windows editor.
function(velmarch_write_windows_text file text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()

# Writes the notices to file, failing the configuration when a licence file is missing.
function(velmarch_write_notices file)
  set(summary "")
  set(texts "")
  foreach(component IN LISTS velmarch_notice_components)
    set(entry ${velmarch_notice_${component}})
    list(POP_FRONT entry description)
    string(APPEND summary "- ${description}\n")
    foreach(name IN LISTS entry)
      find_file(licence ${name} PATHS ${CMAKE_PREFIX_PATH} PATH_SUFFIXES share/licenses/${component}
                NO_CACHE NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      if(NOT licence)
        message(FATAL_ERROR "The licence file ${name} of ${component} is missing under share/licenses: run "
                            "scripts/bootstrap windows")
      endif()
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence})
      file(READ ${licence} text)
      unset(licence)
      string(APPEND texts "\n\n${component}: ${name}\n"
                          "--------------------------------------------------------------------------------\n\n"
                          "${text}")
    endforeach()
  endforeach()
  string(CONCAT notices
    "Third-party notices for velmarch.exe\n====================================\n\n"
    "velmarch.exe is linked statically with the software below; their licences ask that these notices\n"
    "travel with it. GCC's runtime libraries (libgcc, libstdc++), also linked in, are covered by the\n"
    "GCC Runtime Library Exception, which asks for no notice.\n\n"
    "${summary}${texts}")
  velmarch_write_windows_text(${file} "${notices}")
endfunction()
