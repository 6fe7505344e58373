# Files that ship beside the program, made at configure time in the build
# directory from the ones kept in the repository, so that the version, the
# date and the license text each stay in one place:
#   man/default_validator.1.gz   the manual page with the version filled in
#   doc/copyright                LICENSE in the Debian copyright format
#   doc/changelog.gz             CHANGELOG.md as a Debian changelog
# Expects DEFAULT_VALIDATOR_RELEASE_DATE (YYYY-MM-DD) and
# DEFAULT_VALIDATOR_MAINTAINER to be set.

find_program(GZIP_PROGRAM gzip)
if(NOT GZIP_PROGRAM)
  message(FATAL_ERROR "gzip is needed to compress the manual page and the changelog")
endif()

# Compressed at the highest level and without a time stamp, as Debian asks.
function(gzip_file input output)
  execute_process(COMMAND ${GZIP_PROGRAM} -9 -n -c ${input} OUTPUT_FILE ${output}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${input}")
  endif()
endfunction()

# "Sun, 13 Dec 2026 00:00:00 +0000" for the date YYYY-MM-DD. The weekday comes
# from Sakamoto's method; the time of day is not recorded anywhere, so midnight.
function(rfc2822_date iso_date result_var)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" matched "${iso_date}")
  if(NOT matched)
    message(FATAL_ERROR "not a YYYY-MM-DD date: '${iso_date}'")
  endif()
  set(year_text ${CMAKE_MATCH_1})
  set(day_text ${CMAKE_MATCH_3})
  math(EXPR year "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" day "${day_text}")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET month_offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${result_var} "${weekday_name}, ${day_text} ${month_name} ${year_text} 00:00:00 +0000"
      PARENT_SCOPE)
endfunction()

set(release_dir ${PROJECT_BINARY_DIR}/release)
file(MAKE_DIRECTORY ${release_dir}/man ${release_dir}/doc)

# The manual page, its title line given the release's date and version. The
# source's title line has neither, so that the page reads as it is from the
# source tree too (man -l man/default_validator.1).
file(READ ${PROJECT_SOURCE_DIR}/man/default_validator.1 manual_page)
string(REGEX REPLACE "^\\.TH [^\n]*"
       ".TH DEFAULT_VALIDATOR 1 ${DEFAULT_VALIDATOR_RELEASE_DATE} \"default_validator ${PROJECT_VERSION}\" \"User Commands\""
       manual_page "${manual_page}")
file(WRITE ${release_dir}/default_validator.1.new "${manual_page}")
configure_file(${release_dir}/default_validator.1.new ${release_dir}/default_validator.1 COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/default_validator.1)
gzip_file(${release_dir}/default_validator.1 ${release_dir}/man/default_validator.1.gz)

# The copyright file: the license's copyright line and text under the headers
# of the machine-readable format, each text line indented by one space and
# each empty line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
if(NOT license_text MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE: no 'Copyright (c) ...' line followed by the license text")
endif()
set(copyright_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_body)
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body "${license_body}")
file(WRITE ${release_dir}/doc/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: default_validator
Comment: The program contains fast_float, compiled in from its headers
 (Debian: libfast-float-dev), Copyright (c) 2021 The fast_float authors,
 which it uses under the MIT License, one of the two it is offered under;
 the terms are those given below.

Files: *
Copyright: ${copyright_holder}
License: MIT
 ${license_body}
")

# The Debian changelog: each "## VERSION - DATE" entry of CHANGELOG.md with its
# "- " items as "  * " items, continuation lines kept under them. Lines are
# taken one by one; ';' and brackets would confuse CMake's lists, so they
# travel as place-holders.
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_text)
string(REPLACE ";" "@semicolon@" changelog_text "${changelog_text}")
string(REPLACE "[" "@open@" changelog_text "${changelog_text}")
string(REPLACE "]" "@close@" changelog_text "${changelog_text}")
string(REPLACE "\n" ";" changelog_lines "${changelog_text}")
set(debian_changelog "")
set(entry_end "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^## ([^ ]+) - ([0-9-]+)$")
    set(version "${CMAKE_MATCH_1}")
    rfc2822_date("${CMAKE_MATCH_2}" date)
    string(APPEND debian_changelog "${entry_end}"
           "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n")
    set(entry_end "\n -- ${DEFAULT_VALIDATOR_MAINTAINER}  ${date}\n\n")
  elseif(entry_end AND line MATCHES "^- (.*)$")
    string(APPEND debian_changelog "  * ${CMAKE_MATCH_1}\n")
  elseif(entry_end AND line MATCHES "^  (.*)$")
    string(APPEND debian_changelog "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(APPEND debian_changelog "${entry_end}")
string(REPLACE "@semicolon@" ";" debian_changelog "${debian_changelog}")
string(REPLACE "@open@" "[" debian_changelog "${debian_changelog}")
string(REPLACE "@close@" "]" debian_changelog "${debian_changelog}")
string(REGEX REPLACE "\n\n$" "\n" debian_changelog "${debian_changelog}")
file(WRITE ${release_dir}/changelog "${debian_changelog}")
gzip_file(${release_dir}/changelog ${release_dir}/doc/changelog.gz)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE)
