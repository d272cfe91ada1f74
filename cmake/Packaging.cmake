# The Debian package "kesu": the server and the calculator, the installed
# files folder the server serves and reads its report layouts from, and the
# systemd units that run the server as a hardened system service.
#
#   cmake --build --preset release
#   cpack --config build/release/CPackConfig.cmake -B build/package
#
# docs/debian-package.md describes the package and its use.
#
# Everything the package holds is installed in the component "kesu", and the
# package is made from that component alone, so test programs, benchmarks,
# fuzzers and the static libraries stay out even if some folder later gains
# install rules of its own.

set(KESU_PACKAGE_COMPONENT kesu)

# The layout is Debian's: the programs and their data under /usr, the units
# where Debian 12 keeps a package's units and the defaults file in
# /etc/default. The last two are absolute: they do not move with the prefix.
set(KESU_UNIT_DIR /lib/systemd/system)
set(KESU_DEFAULTS_DIR /etc/default)

# Directories the install makes (usr, usr/share, ...) get the usual modes
# whatever the umask of whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

install(TARGETS kesu-server kesu-calc
        RUNTIME DESTINATION bin
        COMPONENT ${KESU_PACKAGE_COMPONENT})

# The installed files folder: pictures, the report layouts, the page script
# and style sheet, the timeout page. It is flat, and while a server started
# from the repository runs, its session folders appear in it (the folder is
# also the default session data folder), so the package takes the folder's
# regular files, not its folders or hidden files. The list is made when
# installing, so a file added to the folder needs no change here. The server
# only reads these files: plain read-only modes.
set(KESU_FILES_DIR ${PROJECT_SOURCE_DIR}/files)
string(CONFIGURE [=[
  file(GLOB _kesu_files LIST_DIRECTORIES false "@KESU_FILES_DIR@/*")
  list(FILTER _kesu_files EXCLUDE REGEX "/\\.[^/]*$")
  file(INSTALL ${_kesu_files}
       DESTINATION "${CMAKE_INSTALL_PREFIX}/share/kesu/files"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
]=] _kesu_install_files @ONLY)
install(CODE "${_kesu_install_files}" COMPONENT ${KESU_PACKAGE_COMPONENT})

install(FILES ${PROJECT_SOURCE_DIR}/deploy/systemd/kesu.service
              ${PROJECT_SOURCE_DIR}/deploy/systemd/kesu@.service
        DESTINATION ${KESU_UNIT_DIR}
        COMPONENT ${KESU_PACKAGE_COMPONENT})

# The nginx configuration for several instances, as an example to copy into
# /etc/nginx/conf.d/ (docs/scale-out.md).
install(FILES ${PROJECT_SOURCE_DIR}/deploy/nginx/kesu.conf
        DESTINATION share/doc/kesu/examples
        RENAME nginx-kesu.conf
        COMPONENT ${KESU_PACKAGE_COMPONENT})

install(FILES ${PROJECT_SOURCE_DIR}/deploy/systemd/kesu.default
        DESTINATION ${KESU_DEFAULTS_DIR}
        RENAME kesu
        COMPONENT ${KESU_PACKAGE_COMPONENT})

# Maintainer scripts. The package does not enable or start the service on a
# fresh install (the administrator decides, with systemctl enable --now kesu);
# an upgrade restarts the servers that run so they use the new programs and
# files, and a removal stops them. The enablement links of a removed package
# go when it is purged, as its configuration does.
set(_kesu_debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)

file(CONFIGURE OUTPUT ${_kesu_debian_dir}/conffiles
     CONTENT "${KESU_DEFAULTS_DIR}/kesu\n")

file(CONFIGURE OUTPUT ${_kesu_debian_dir}/postinst @ONLY CONTENT [=[
#!/bin/sh
set -e
if [ "$1" = configure ] && [ -d /run/systemd/system ]; then
    systemctl --system daemon-reload >/dev/null || true
    if [ -n "$2" ]; then
        systemctl try-restart 'kesu.service' 'kesu@*.service' >/dev/null || true
    fi
fi
exit 0
]=])

file(CONFIGURE OUTPUT ${_kesu_debian_dir}/prerm @ONLY CONTENT [=[
#!/bin/sh
set -e
if [ "$1" = remove ] && [ -d /run/systemd/system ]; then
    systemctl stop 'kesu.service' 'kesu@*.service' >/dev/null || true
fi
exit 0
]=])

file(CONFIGURE OUTPUT ${_kesu_debian_dir}/postrm @ONLY CONTENT [=[
#!/bin/sh
set -e
if [ "$1" = purge ]; then
    rm -f /etc/systemd/system/*.wants/kesu.service \
          /etc/systemd/system/*.wants/kesu@*.service
fi
if [ -d /run/systemd/system ]; then
    systemctl --system daemon-reload >/dev/null || true
fi
exit 0
]=])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesu)
set(CPACK_PACKAGE_VENDOR "Kesu")
# Whoever builds a package for others names themselves here.
set(KESU_PACKAGE_MAINTAINER "Kesu maintainers <kesu@localhost>"
    CACHE STRING "The Maintainer field of the Debian package: Name <address>")
set(CPACK_PACKAGE_CONTACT "${KESU_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first line is the summary; the rest the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "web-based sizing tool for ball control valves
Sizes ball control valves: the required flow coefficient Cv (or the flow a
Cv passes) with the ISA liquid, gas and steam sizing equations, the ball
valve and trim, pipe velocities and the flashing, cavitation, sonic-flow and
capacity warnings, with PDF reports.

The package holds the web server kesu-server with a hardened systemd unit
(kesu.service, port 8880; kesu@.service for several instances behind a
reverse proxy) and the command-line calculator kesu-calc.")

# The package is made from this project's own component alone.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};${KESU_PACKAGE_COMPONENT};/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian packages carry stripped programs.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (cairo, pango, the C++ runtime, and
# the sanitizer runtimes in a sanitizer build) become dependencies through
# dpkg-shlibdeps; the reports also need the Liberation fonts, which no
# library dependency brings in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${_kesu_debian_dir}/conffiles
    ${_kesu_debian_dir}/postinst
    ${_kesu_debian_dir}/prerm
    ${_kesu_debian_dir}/postrm)
# Maintainer scripts 0755 and conffiles 0644, whatever the modes in the build tree.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
