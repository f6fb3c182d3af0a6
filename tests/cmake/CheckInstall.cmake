# Installs the build into a scratch prefix and checks that a desktop gets what it needs: both
# programs, the desktop entry, the metainfo and the icon in every hicolor size.
# cmake -DBUILD=<build dir> -DPREFIX=<scratch dir> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
    bin/abaquin
    bin/abaquin-cli
    share/applications/abaquin.desktop
    share/metainfo/abaquin.metainfo.xml)
foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/abaquin.png)
endforeach()
foreach(path ${expected})
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# The desktop entry starts the installed program by name and names the installed icon.
file(READ "${PREFIX}/share/applications/abaquin.desktop" entry)
if(NOT entry MATCHES "\nExec=abaquin\n" OR NOT entry MATCHES "\nIcon=abaquin\n")
    message(FATAL_ERROR "the desktop entry does not start abaquin with its icon")
endif()
