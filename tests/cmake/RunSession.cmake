# One session of the terminal calculator: pipes INPUT into CLI (run without arguments) and compares
# what it printed with EXPECTED, byte for byte. The output is kept in ACTUAL for a look at a
# failure. Usage: cmake -DCLI=... -DINPUT=... -DEXPECTED=... -DACTUAL=... -P RunSession.cmake
foreach(variable CLI INPUT EXPECTED ACTUAL)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "RunSession.cmake needs -D${variable}=...")
    endif()
endforeach()

execute_process(COMMAND "${CLI}"
                INPUT_FILE "${INPUT}"
                OUTPUT_VARIABLE actual
                ERROR_VARIABLE errors
                RESULT_VARIABLE status)
file(WRITE "${ACTUAL}" "${actual}")
file(READ "${EXPECTED}" expected)

if(NOT status STREQUAL "0")
    message(FATAL_ERROR "abaquin-cli ended with status ${status}\n${errors}")
endif()
if(NOT errors STREQUAL "")
    message(FATAL_ERROR "abaquin-cli wrote to standard error:\n${errors}")
endif()
if(NOT actual STREQUAL expected)
    # Show where the two differ; diff is there on every machine the project builds on.
    execute_process(COMMAND diff -u "${EXPECTED}" "${ACTUAL}" OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "the output differs from ${EXPECTED}:\n${difference}")
endif()
