# The read-me may name no registry key but the program's own: the one above it holds the
# settings of every program of its kind, and a user who deletes it loses them all.
file(STRINGS "${README}" keys REGEX "HKEY_")
if(NOT keys)
    message(FATAL_ERROR "${README} names no registry key")
endif()
foreach(key IN LISTS keys)
    if(NOT key MATCHES "^HKEY_CURRENT_USER\\\\Software\\\\VB and VBA Program Settings\\\\GTA Tarvik\\.?$")
        message(FATAL_ERROR "${README} names a key that is not Tarvik's own: ${key}")
    endif()
endforeach()
