# Fails unless the Windows program imports only DLLs that come with Windows itself, so that it runs
# from the zip on any Windows machine without installing anything.
# Usage: cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM=velmarch.exe -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

# DLLs of Windows itself (lower case); the compiler's runtime and libevent must be linked in instead.
set(system_dlls
  advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll dwmapi.dll gdi32.dll iphlpapi.dll
  kernel32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll secur32.dll shcore.dll shell32.dll shlwapi.dll
  user32.dll uxtheme.dll version.dll winmm.dll ws2_32.dll)

foreach(variable OBJDUMP PROGRAM)
  if(NOT ${variable})
    message(FATAL_ERROR "check_imports.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "${PROGRAM} lists no imported DLL: not a Windows program?")
endif()

set(foreign)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" key)
  # The API sets of the Universal C Runtime are part of Windows 10 and later.
  if(key IN_LIST system_dlls OR key MATCHES "^api-ms-win-")
    message(STATUS "imports ${dll}")
  else()
    message(STATUS "imports ${dll}, which does not come with Windows")
    list(APPEND foreign ${dll})
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} imports DLLs that Windows does not bring: ${foreign}")
endif()
