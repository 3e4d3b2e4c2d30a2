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
