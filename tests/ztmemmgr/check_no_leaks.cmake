# SPDX-License-Identifier: Zlib
# Checks the exit report REPORT of the unit test program: no block of the tests is left, and no
# more than ALLOWED blocks with the default site (those that GoogleTest keeps until the process
# ends on Windows). The basic count may be negative where null pointers were released.
file(STRINGS "${REPORT}" lines)
set(basic "")
set(tracking "")
set(rows 0)
foreach(line IN LISTS lines)
  string(REPLACE "\r" "" line "${line}")
  if(line MATCHES "^\\|                Number of leaks \\| (-?[0-9]+) ")
    set(basic ${CMAKE_MATCH_1})
  elseif(line MATCHES "^\\|              Number of leaks \\| (-?[0-9]+) ")
    set(tracking ${CMAKE_MATCH_1})
  elseif(line MATCHES "^\\| .* \\| 0x[0-9a-f]+ \\|")
    math(EXPR rows "${rows} + 1")
    if(NOT line MATCHES "^\\|                               \\? \\| -1     \\| \\?                               \\|")
      message(FATAL_ERROR "a block of the tests is left:\n${line}")
    endif()
  endif()
endforeach()
if(basic STREQUAL "" OR tracking STREQUAL "" OR NOT rows EQUAL tracking OR basic GREATER ALLOWED
   OR tracking GREATER ALLOWED)
  file(READ "${REPORT}" text)
  message(FATAL_ERROR "${REPORT} shows more leaks than the ${ALLOWED} allowed:\n${text}")
endif()
