# The RUNPATH test: reads the dynamic section of every binary of the build, and of the program as
# `cmake --install` puts it in place, and fails on an empty entry, which the loader takes for the
# current directory.

function(tarvik_collect_binaries directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(files "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
            list(APPEND files "$<TARGET_FILE:${target}>")
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        tarvik_collect_binaries(${subdirectory} more)
        list(APPEND files ${more})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

function(tarvik_add_runpath_test)
    tarvik_collect_binaries(${PROJECT_SOURCE_DIR} binaries)
    list(JOIN binaries "\n" content)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/runpath-binaries.txt CONTENT "${content}\n")
    # With Qt in the system's library directories the installed program needs no RUNPATH.
    get_target_property(qt_core Qt6::Core LOCATION)
    get_filename_component(qt_directory "${qt_core}" DIRECTORY)
    set(system_qt OFF)
    foreach(directory IN LISTS CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES
                               CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES)
        if(qt_directory STREQUAL directory)
            set(system_qt ON)
        endif()
    endforeach()
    add_test(NAME runpath
             COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF}
                     -DBINARIES=${PROJECT_BINARY_DIR}/runpath-binaries.txt
                     -DBUILD=${PROJECT_BINARY_DIR} -DINSTALLED=${PROJECT_BINARY_DIR}/runpath-install
                     -DPROGRAM=${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tarvik>
                     -DSYSTEM_QT=${system_qt} -P ${PROJECT_SOURCE_DIR}/tests/check_runpath.cmake)
    set_tests_properties(runpath PROPERTIES TIMEOUT 120)
endfunction()
