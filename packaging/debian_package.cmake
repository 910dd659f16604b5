# `cpack -G DEB` turns the install rules into velmarch_<version>_amd64.deb; scripts/package runs it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmarch)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELMARCH_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "football match clock with an HTTP state feed")
# Debian wants the extended description in lines of under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Velmarch is the match clock for the operator of a football match. In one"
       "dialog the operator starts a period, watches a running clock with tenths"
       "of a second, keeps both scores and announces the additional minutes."
       "The same match is served over HTTP as a five-number state report, as"
       "JSON for graphics systems and video mixers, as Server-Sent Events and as"
       "an on-screen scorebug page. An optional journal keeps the match through"
       "an accidental close, a crash or a power cut.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMARCH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/velmarch/")
# Dependencies come from the libraries the binary links, as dpkg-shlibdeps computes them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
