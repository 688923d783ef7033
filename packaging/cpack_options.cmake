# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack when it starts: every time in the packages is the build's SOURCE_DATE_EPOCH (see
# CMakeLists.txt), unless the one who runs cpack gives another.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TR58H61_SOURCE_DATE_EPOCH})
endif()
