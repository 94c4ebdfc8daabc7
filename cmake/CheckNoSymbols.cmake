# Fails when PROGRAM contains a symbol matching PATTERN: a program must not carry code of a layer
# it has no use for (Kavescore and the exam engine). Run by CTest: cmake -DPROGRAM=… -DPATTERN=…
# -P CheckNoSymbols.cmake
execute_process(COMMAND nm -C "${PROGRAM}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*(${PATTERN})[^\n]*" found "${symbols}")
if(found)
    list(LENGTH found count)
    list(GET found 0 first)
    message(FATAL_ERROR "${PROGRAM} carries ${count} symbol(s) of ${PATTERN}, such as: ${first}")
endif()
message(STATUS "${PROGRAM}: no symbol of ${PATTERN}")
