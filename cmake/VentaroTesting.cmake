# ventaro_add_test(<name> SOURCES <files...> LIBS <targets...>)
#
# Builds one QtTest executable and registers it with CTest. Every test runs
# offscreen in its own empty configuration, data and log folders, with an
# explicit session bus address so that Qt never launches a bus of its own;
# started by hand, the program makes such folders itself.
function(ventaro_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ventaro_test_support ventaro_own_test_folders
                                          ${ARG_LIBS})
    add_test(NAME ${name}
             COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-isolated.sh
                     ${CMAKE_BINARY_DIR}/testhomes/${name} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endfunction()

# ventaro_add_umockdev_test(<name> SOURCES <files...> LIBS <targets...>)
#
# Like ventaro_add_test, for a test that runs the real hidapi and libudev
# against devices umockdev fakes: umockdev's preload library has to be in the
# process from its start, so the test runs under umockdev-wrapper. Without
# umockdev the test is reported as skipped; a failure inside it always fails.
pkg_check_modules(UMOCKDEV IMPORTED_TARGET GLOBAL umockdev-1.0)
find_program(UMOCKDEV_WRAPPER umockdev-wrapper)
function(ventaro_add_umockdev_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT UMOCKDEV_FOUND OR NOT UMOCKDEV_WRAPPER)
        add_test(NAME ${name} COMMAND sh -c "echo 'umockdev is not installed'; exit 77")
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ventaro_test_support ventaro_own_test_folders
                                          PkgConfig::UMOCKDEV ${ARG_LIBS})
    # GLib's headers use "signals" as a name.
    target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
    add_test(NAME ${name}
             COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-isolated.sh
                     ${CMAKE_BINARY_DIR}/testhomes/${name} ${UMOCKDEV_WRAPPER}
                     $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()
