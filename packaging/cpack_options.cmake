# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack when it starts: every time in the package is the source's (see CMakeLists.txt),
# unless the one who runs cpack gives SOURCE_DATE_EPOCH.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TR58H61_SOURCE_DATE_EPOCH})
endif()
