# Checks that the report REPORT shows no leak: no "!" mark in either table (the basic count may be
# negative where null pointers were released) and no detail table.
file(READ "${REPORT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
set(tail "|              Number of leaks | 0         |\n+------------------------------+-----------+\n")
string(FIND "${text}" "!" mark)
string(FIND "${text}" "${tail}" tracking)
string(LENGTH "${text}" len)
string(LENGTH "${tail}" tail_len)
math(EXPR tail_pos "${len} - ${tail_len}")
if(NOT mark EQUAL -1 OR NOT tracking EQUAL tail_pos)
  message(FATAL_ERROR "${REPORT} shows leaks:\n${text}")
endif()
