# Writes OUTPUT: the manual page INPUT rendered as plain text, for systems
# without man(1).
#   cmake -DINPUT=man/default_validator.1 -DOUTPUT=default_validator.txt -P render_manual.cmake
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND groff -man -Tascii -P-cbou "${INPUT}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "groff could not render ${INPUT}: ${status}")
endif()
