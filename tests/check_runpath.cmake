# Run by the runpath test (cmake/runpath.cmake) as cmake -P: fails on an empty RUNPATH or RPATH
# entry in any binary listed in BINARIES or in the PROGRAM installed from BUILD into INSTALLED;
# with SYSTEM_QT the installed program must have no RUNPATH at all.

# The RPATH and RUNPATH strings of one binary, as readelf shows them.
function(read_paths binary out)
    execute_process(COMMAND ${READELF} -d ${binary} OUTPUT_VARIABLE dynamic
                    ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "readelf -d ${binary} failed: ${errors}")
    endif()
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" lines "${dynamic}")
    set(paths "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^[]*\\[(.*)\\][ \t]*$" "\\1" path "${line}")
        list(APPEND paths "<${path}>")
    endforeach()
    set(${out} "${paths}" PARENT_SCOPE)
endfunction()

set(failed OFF)
function(check_no_empty_entry binary)
    read_paths(${binary} paths)
    foreach(path IN LISTS paths)
        # "<>" is an empty path; a leading, trailing or doubled colon an empty entry.
        if(path MATCHES "^<>$|^<:|:>$|::")
            message(SEND_ERROR "${binary}: empty entry in RUNPATH ${path}, the current directory")
        endif()
    endforeach()
endfunction()

file(STRINGS ${BINARIES} binaries)
if(NOT binaries)
    message(FATAL_ERROR "no binary listed in ${BINARIES}")
endif()
foreach(binary IN LISTS binaries)
    check_no_empty_entry(${binary})
endforeach()

file(REMOVE_RECURSE ${INSTALLED})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${INSTALLED}
                OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
set(installed ${INSTALLED}/${PROGRAM})
check_no_empty_entry(${installed})
read_paths(${installed} paths)
if(SYSTEM_QT AND paths)
    message(SEND_ERROR "${installed} has a RUNPATH ${paths}, though Qt is the system's")
endif()
file(REMOVE_RECURSE ${INSTALLED})
