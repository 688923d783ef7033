# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack when it starts. Every time in the packages is SOURCE_DATE_EPOCH: the one given to
# cpack, else the last commit's (asked now, as commits may have come since the configure), else
# the newest release's in CHANGELOG.md; so that two builds of one commit give the same packages.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_TR58H61_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    set(epoch ${CPACK_TR58H61_RELEASE_EPOCH})
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
