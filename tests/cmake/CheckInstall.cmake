# Installs the build into a scratch prefix and checks that a desktop gets what it needs.
# cmake -DBUILD=<build dir> -DPREFIX=<scratch dir> -DAPP_ID=<id> -P CheckInstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
check_installed("${PREFIX}")
