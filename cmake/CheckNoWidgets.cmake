# Fails when a program needs the window system's Qt libraries: reads its ELF NEEDED entries.
#   cmake -DREADELF=/usr/bin/readelf -DPROGRAM=path/to/program -P CheckNoWidgets.cmake
execute_process(COMMAND ${READELF} -d ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE dynamic ERROR_VARIABLE complaint)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}: ${complaint}")
endif()

# Each entry reads " 0x0000000000000001 (NEEDED)  Shared library: [libQt6Core.so.6]".
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
set(needed)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" library "${entry}")
  list(APPEND needed ${library})
endforeach()
if(NOT needed)
  # A program linked with no shared library at all says nothing about what it would load.
  message(FATAL_ERROR "${PROGRAM} names no shared library it needs: not a dynamically linked program")
endif()

set(windowed ${needed})
list(FILTER windowed INCLUDE REGEX "^libQt6(Widgets|Gui)\\.so")
if(windowed)
  # One line, unwrapped, that a test of the check itself can match.
  list(JOIN windowed " " named)
  message(NOTICE "window-system libraries needed: ${named}")
  message(FATAL_ERROR "${PROGRAM} needs the window system")
endif()
message(STATUS "${PROGRAM} needs ${needed}")
