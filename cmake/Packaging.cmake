# The Debian package (`cpack -G DEB` in the build folder) and what a desktop
# needs to show the monitor: a command, a menu entry, a software-centre entry,
# an icon, the udev rule that lets the user at the seat and the service read
# the sensor, and the polkit rule that lets the service power the machine off.

# Fixed for good: menus, software centres and upgrades know the program by it.
# It is the reverse of the maker's domain in VENTARO_WEB_SITE.
set(VENTARO_APP_ID example.norvane.Ventaro)
# AppStream wants a date on each release; SOURCE_DATE_EPOCH makes it repeatable.
string(TIMESTAMP VENTARO_RELEASE_DATE "%Y-%m-%d" UTC)

set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(generated_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${packaging_dir}/metainfo/${VENTARO_APP_ID}.metainfo.xml.in
               ${generated_dir}/${VENTARO_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging_dir}/debian/copyright.in ${generated_dir}/copyright @ONLY)

install(FILES ${packaging_dir}/desktop/${VENTARO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${generated_dir}/${VENTARO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${packaging_dir}/icons/ventaro.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${packaging_dir}/udev/70-ventaro-pellago.rules DESTINATION lib/udev/rules.d)
install(FILES ${packaging_dir}/polkit/example.norvane.ventaro.power-off.rules
        DESTINATION share/polkit-1/rules.d)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${generated_dir}/copyright DESTINATION share/doc/ventaro)

# The monitor stays in its own folder, where it finds the service manager; the
# command on the PATH only points there. Made at install time so that DESTDIR
# and CPack's staging folder both get it, and relative so it survives either.
install(CODE [[
    set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/ventaro")
    message(STATUS "Installing: ${link}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(CREATE_LINK ../lib/ventaro/Ventaro "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/ventaro")
]])

# The service's unit, disabled, among the system's: the text the service
# manager writes, for the monitor where this install puts it.
install(CODE "set(unit_writer [[$<TARGET_FILE:ventaro_service_unit>]])")
install(CODE [[
    set(unit "${CMAKE_INSTALL_PREFIX}/lib/systemd/system/Ventaro_TempMonitor.service")
    message(STATUS "Installing: $ENV{DESTDIR}${unit}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
    execute_process(COMMAND "${unit_writer}" "${CMAKE_INSTALL_PREFIX}/lib/ventaro/Ventaro"
                            multi-user.target
                    OUTPUT_FILE "$ENV{DESTDIR}${unit}" RESULT_VARIABLE written)
    if(NOT written EQUAL 0)
        message(FATAL_ERROR "cannot write the service's unit ${unit}")
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${unit}")
]])

# The polkit action of the service manager's admin program, which pkexec
# knows by the program's installed path.
install(CODE "set(policy_in [[${packaging_dir}/polkit/example.norvane.ventaro.service-admin.policy.in]])
              set(web_site [[${VENTARO_WEB_SITE}]])")
install(CODE [[
    set(actions "${CMAKE_INSTALL_PREFIX}/share/polkit-1/actions")
    set(policy "${actions}/example.norvane.ventaro.service-admin.policy")
    message(STATUS "Installing: $ENV{DESTDIR}${policy}")
    file(READ "${policy_in}" text)
    string(REPLACE "@VENTARO_WEB_SITE@" "${web_site}" text "${text}")
    string(REPLACE "@VENTARO_SERVICE_ADMIN_PATH@"
                   "${CMAKE_INSTALL_PREFIX}/lib/ventaro/service/ventaro_service_admin" text "${text}")
    file(WRITE "$ENV{DESTDIR}${policy}" "${text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${policy}")
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ventaro)
set(CPACK_PACKAGE_VENDOR Norvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${VENTARO_WEB_SITE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "temperature and humidity monitor for Pellago USB sensors")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships programs without their debugging symbols.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME ventaro)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Norvane <${VENTARO_SUPPORT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VENTARO_WEB_SITE})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ventaro reads every report of a Pellago USB temperature and humidity sensor,
shows it on thermometer gauges, records it in a measurement log and a history
chart, and raises the alarm when a value leaves its limits: on screen, by
e-mail, by SMS or with a controlled shutdown. A service manager runs the
monitor as a systemd service, and a udev rule lets the user at the seat read
the sensor without root.")
# The libraries the programs link come from dpkg-shlibdeps; these are programs
# they start: pkexec asks for the administrator's password for the service
# manager's root steps, xdg-utils opens the manual, web pages and mail.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, xdg-utils")
# The maintainer scripts create the service's account with adduser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS adduser)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging_dir}/debian/postinst ${packaging_dir}/debian/prerm
                                       ${packaging_dir}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
