# Builds the Debian package of the build in a scratch directory, checks its control fields and
# its contents, and runs both programs from the package unpacked there; nothing is installed on
# the machine.
# cmake -DCPACK=<cpack> -DBUILD=<build dir> -DSCRATCH=<scratch dir> -DAPP_ID=<id>
#       -DVERSION=<project version> -P CheckPackage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command} failed (${result}):\n${output}${errors}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
run(${CPACK} -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${SCRATCH}")
file(GLOB packages "${SCRATCH}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages instead of one: ${packages}")
endif()

# The name and version, and dependencies that dpkg-shlibdeps found in the programs: the C++
# library for both, Qt Widgets for the window; then what it recommends.
run(dpkg-deb -f "${packages}" Package Version Depends Recommends)
if(NOT output MATCHES "^Package: abaquin\nVersion: ${VERSION}\n")
    message(FATAL_ERROR "not package abaquin at version ${VERSION}:\n${output}")
endif()
foreach(library libstdc\\+\\+6 libqt6widgets6 qt6-qpa-plugins)
    if(NOT output MATCHES "Depends: [^\n]*${library}")
        message(FATAL_ERROR "the package does not depend on ${library}:\n${output}")
    endif()
endforeach()
# Qt's own texts in the desktop's language come from a package of their own.
if(NOT output MATCHES "Recommends: [^\n]*qt6-translations-l10n")
    message(FATAL_ERROR "the package does not recommend qt6-translations-l10n:\n${output}")
endif()

# Debian's own checker finds nothing to say: no error and no warning.
execute_process(COMMAND lintian --fail-on error,warning "${packages}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian finds fault with the package (${result}):\n${output}${errors}")
endif()

# Everything goes under /usr, where a Debian package puts programs.
run(dpkg-deb -c "${packages}")
string(REGEX MATCHALL "[^\n]+" entries "${output}")
foreach(entry ${entries})
    if(NOT entry MATCHES " \\./(usr/.*)?$")
        message(FATAL_ERROR "packed outside /usr: ${entry}")
    endif()
endforeach()

set(root "${SCRATCH}/root")
run(dpkg-deb -x "${packages}" "${root}")
check_installed("${root}/usr")

# The terminal calculator answers a typed line with precedence.
file(WRITE "${SCRATCH}/line.in" "2+3x4\n")
execute_process(COMMAND "${root}/usr/bin/abaquin-cli" INPUT_FILE "${SCRATCH}/line.in"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "\n= 14\\.00\n")
    message(FATAL_ERROR "abaquin-cli from the package did not answer 2+3x4 (${result}):\n"
                        "${output}${errors}")
endif()

# The window starts and plays the keys 2 + 3 = on its widgets, with no display needed.
file(WRITE "${SCRATCH}/keys.script" "click 1005\nclick 1013\nclick 1006\nclick 1000\nshow\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        "${root}/usr/bin/abaquin" --script "${SCRATCH}/keys.script"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "\"result\":\"5\\.00\"")
    message(FATAL_ERROR "abaquin from the package did not key 2 + 3 = (${result}):\n"
                        "${output}${errors}")
endif()
