# What an install of the window puts under its prefix, shared by the checks of `cmake --install`
# and of the Debian package. APP_ID is the desktop's id of the window.
foreach(variable APP_ID)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "the install checks need -D${variable}=...")
    endif()
endforeach()

# Fails unless PREFIX holds both programs, the desktop entry, the metainfo, the icon in every
# hicolor size, the compressed manual pages, the licence and the changelog, and the entry starts the installed program by name with the installed icon.
function(check_installed prefix)
    set(expected
        bin/abaquin
        bin/abaquin-cli
        share/applications/${APP_ID}.desktop
        share/metainfo/${APP_ID}.metainfo.xml
        share/man/man1/abaquin.1.gz
        share/man/man1/abaquin-cli.1.gz
        share/doc/abaquin/copyright
        share/doc/abaquin/changelog.gz)
    foreach(size 16 32 48 64 128 256)
        list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    endforeach()
    foreach(path ${expected})
        if(NOT EXISTS "${prefix}/${path}")
            message(FATAL_ERROR "not installed: ${path}")
        endif()
    endforeach()
    file(READ "${prefix}/share/applications/${APP_ID}.desktop" entry)
    if(NOT entry MATCHES "\nExec=abaquin\n" OR NOT entry MATCHES "\nIcon=${APP_ID}\n")
        message(FATAL_ERROR "the desktop entry does not start abaquin with its icon")
    endif()
endfunction()
