# Writes OUTPUT: the manual page INPUT rendered as plain text, for systems
# without man(1). With -DWINDOWS=ON the text is for the Windows zip: it
# points at the LICENSE file beside it, not at where a Debian install keeps
# the copyright, and its lines end in a carriage return and a newline, as
# Windows editors expect.
#   cmake -DINPUT=man/default_validator.1 -DOUTPUT=default_validator.txt [-DWINDOWS=ON] -P render_manual.cmake
cmake_minimum_required(VERSION 3.16)
set(page "${INPUT}")
if(WINDOWS)
  file(READ "${INPUT}" source)
  set(debian_copyright "see\n.I /usr/share/doc/default\\-validator/copyright\nor the\n.B LICENSE\nfile of the source.")
  string(FIND "${source}" "${debian_copyright}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${INPUT} no longer names the copyright file as this script expects")
  endif()
  string(REPLACE "${debian_copyright}" "see the\n.B LICENSE\nfile beside this manual." source "${source}")
  set(page "${OUTPUT}.1")
  file(WRITE "${page}" "${source}")
endif()
execute_process(COMMAND groff -man -Tascii -P-cbou "${page}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "groff could not render ${page}: ${status}")
endif()
if(WINDOWS)
  file(REMOVE "${page}")
  file(READ "${OUTPUT}" text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${OUTPUT}" "${text}")
endif()
