# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files: the programs, the PDF writer and the tool's module lose the
# compiler's .comment section, which Debian's own strip removes too; their debug information stays
# for the -dbgsym package.
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/* ${CPACK_TEMPORARY_DIRECTORY}/usr/lib/*/tr58h61-tool/*.so
     ${CPACK_TEMPORARY_DIRECTORY}/usr/lib/tr58h61-tool/*.so ${CPACK_TEMPORARY_DIRECTORY}/usr/libexec/tr58h61/*)
foreach(program ${programs})
  execute_process(COMMAND objcopy --remove-section=.comment ${program} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy could not remove .comment from ${program}")
  endif()
endforeach()
