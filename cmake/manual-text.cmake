# cmake -DGROFF=groff -DMANUAL=veltrix.1 -DTEXT=veltrix.txt -P manual-text.cmake
# Formats the manual page as plain text for Windows: no bold or underline by overstriking, no
# terminal escapes, and each line ended by CR LF.
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou ${MANUAL}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
  message(FATAL_ERROR "groff could not format ${MANUAL}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
