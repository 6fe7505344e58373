# Writes OUTPUT: the source INPUT with each of its local headers
# ("folder/name.h", from INPUT's directory) folded in at its first inclusion
# and dropped at later ones, and fast_float
# (FAST_FLOAT: its one-file edition, which carries its license notice) in
# place of <fast_float/fast_float.h>, so that the program compiles from the
# one file. Other system headers (<...>) stay included.
# The file travels alone, so its head carries the program's license text and
# defines the version that the build would pass in.
#   cmake -DINPUT=src/default_validator.cpp -DOUTPUT=single.cpp
#         -DFAST_FLOAT=/usr/include/fast_float/fast_float_all.h -DVERSION=1.2.3
#         -DLICENSE=LICENSE -P fold_includes.cmake
cmake_minimum_required(VERSION 3.16)

set_property(GLOBAL PROPERTY folded_headers "")

get_filename_component(source_root "${INPUT}" DIRECTORY)

function(fold path result_var)
  file(READ "${path}" text)
  string(REPLACE "#pragma once\n" "" text "${text}")
  set(result "")
  while(TRUE)
    string(REGEX MATCH "#include \"([A-Za-z0-9_/]+\\.h)\"\n" directive "${text}")
    if(directive STREQUAL "")
      break()
    endif()
    set(header "${CMAKE_MATCH_1}")
    string(FIND "${text}" "${directive}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(LENGTH "${directive}" length)
    math(EXPR rest_at "${at} + ${length}")
    string(SUBSTRING "${text}" ${rest_at} -1 text)
    string(APPEND result "${before}")
    get_property(folded GLOBAL PROPERTY folded_headers)
    if(NOT header IN_LIST folded)
      set_property(GLOBAL APPEND PROPERTY folded_headers "${header}")
      fold("${source_root}/${header}" inner)
      string(APPEND result "// ---- ${header} ----\n${inner}// ---- end of ${header} ----\n")
    endif()
  endwhile()
  string(APPEND result "${text}")
  set(${result_var} "${result}" PARENT_SCOPE)
endfunction()

fold("${INPUT}" single)
file(READ "${FAST_FLOAT}" fast_float)
string(REPLACE "#include <fast_float/fast_float.h>\n"
       "// ---- fast_float, under its own license (below) ----\n${fast_float}// ---- end of fast_float ----\n"
       single "${single}")
file(READ "${LICENSE}" license)
string(STRIP "${license}" license)
string(REPLACE "\n" "\n// " license "${license}")
string(REPLACE "// \n" "//\n" license "${license}")
file(WRITE "${OUTPUT}" "// default_validator ${VERSION} as one self-contained source file, made from src/.
// Build: g++ -O2 -std=c++17 default_validator_single.cpp -o default_validator
//
// default_validator's own code is under the license below; fast_float, folded
// in where the program includes it, is under its own license, given there.
//
// ${license}

#define DEFAULT_VALIDATOR_VERSION \"${VERSION}\"

${single}")
