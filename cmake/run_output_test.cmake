# SPDX-License-Identifier: Zlib
# Runs PROG (through EMU when set) with ARGS ("@@"-separated) and compares its whole standard
# output with the file EXPECTED, byte for byte after "\r\n" -> "\n", and its exit code with
# EXIT_CODE. The actual output is kept in ACTUAL for inspection.
string(REPLACE "@@" ";" args "${ARGS}")
set(cmd ${PROG} ${args})
if(EMU)
  set(cmd ${EMU} ${cmd})
endif()
execute_process(COMMAND ${cmd} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "\r\n" "\n" out "${out}")
file(WRITE "${ACTUAL}" "${out}")
file(READ "${EXPECTED}" expected)
set(failed "")
if(NOT "${rc}" STREQUAL "${EXIT_CODE}")
  string(APPEND failed "exit code ${rc}, expected ${EXIT_CODE}\n")
endif()
if(NOT "${out}" STREQUAL "${expected}")
  string(APPEND failed "standard output differs from ${EXPECTED} (actual in ${ACTUAL})\n"
         "---- expected ----\n${expected}---- actual ----\n${out}---- end ----\n")
endif()
if(failed)
  message(FATAL_ERROR "${failed}---- standard error ----\n${err}")
endif()
