# SPDX-License-Identifier: GPL-3.0-or-later
# The man pages in the source, which the README points to, say the project's version and its
# release's date on their title lines, as the packaged pages do.
#   cmake -D SOURCE=... -D VERSION=... -P man_pages_version.cmake
file(STRINGS ${SOURCE}/CHANGELOG.md release REGEX "^## [0-9]" LIMIT_COUNT 1)
string(REGEX MATCH "^## ([^ ]+) \\(([0-9-]+)" _ "${release}")
set(date ${CMAKE_MATCH_2})
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${CMAKE_MATCH_1}, the project ${VERSION}")
endif()
set(wrong)
foreach(page window/tr58h61-tool.1 sim/tr58h61-sim.1 cli/tr58h61-cli.1)
  file(STRINGS ${SOURCE}/${page} title REGEX "^\\.TH " LIMIT_COUNT 1)
  if(NOT title MATCHES "^\\.TH [^ ]+ 1 \"${date}\" \"tr58h61-tool ${VERSION}\" ")
    list(APPEND wrong "${page}: ${title}")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "not .TH NAME 1 \"${date}\" \"tr58h61-tool ${VERSION}\":\n  ${wrong}")
endif()
