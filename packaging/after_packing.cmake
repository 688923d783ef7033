# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the packages it made: mends the debug-symbols package (see finish_dbgsym.sh).
foreach(package ${CPACK_PACKAGE_FILES})
  if(package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}
                            sh ${CPACK_TR58H61_FINISH_DBGSYM} ${package} ${CPACK_PACKAGE_NAME}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "Could not finish ${package}")
    endif()
  endif()
endforeach()
