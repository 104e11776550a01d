# Double arithmetic of the library on 32-bit x86 is SSE2 alone: the x87 unit
# rounds to its own 64-bit significand (or to whatever precision the host set
# it to), so an operation on it could give other bits than on every other
# target. Reads the library's machine code and fails on any x87 instruction
# but the one use the calling convention forces: a function returning a
# double returns it in st(0), so the callee loads it there (fldl of a double
# in memory, or fldz and fld1 for a constant 0 or 1), the caller stores it
# back (fstpl) or drops it (fstp %st(0)). A binary64 makes that round trip
# unchanged.
#   cmake -DLIBRARY=file -DOBJDUMP=path -P check_sse2_only.cmake
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
                OUTPUT_VARIABLE code RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${LIBRARY} failed: ${rc}")
endif()
string(REPLACE ";" "," code "${code}")
string(REPLACE "\n" ";" lines "${code}")
set(function "")
set(instructions 0)
set(transfers 0)
set(offending "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ <([^>]+)>:$")
    set(function ${CMAKE_MATCH_1})
  elseif(line MATCHES "^ *[0-9a-f]+:\t([a-z0-9]+) *(.*)$")
    math(EXPR instructions "${instructions} + 1")
    set(mnemonic ${CMAKE_MATCH_1})
    set(operands "${CMAKE_MATCH_2}")
    if(mnemonic MATCHES "^f" AND NOT mnemonic MATCHES "^fx(save|rstor)")
      if((mnemonic MATCHES "^(fldl|fstpl)$" AND NOT operands MATCHES "%st")
         OR (mnemonic MATCHES "^(fldz|fld1)$")
         OR (mnemonic STREQUAL "fstp" AND operands MATCHES "^%st(\\(0\\))?$"))
        math(EXPR transfers "${transfers} + 1")
      else()
        list(APPEND offending "${function}: ${mnemonic} ${operands}")
      endif()
    endif()
  endif()
endforeach()
if(instructions EQUAL 0)
  message(FATAL_ERROR "no instructions read from ${LIBRARY}")
endif()
if(offending)
  list(LENGTH offending count)
  string(REPLACE ";" "\n  " offending "${offending}")
  message(FATAL_ERROR "${count} x87 instructions in ${LIBRARY}:\n  ${offending}")
endif()
message(STATUS "${instructions} instructions, no x87 arithmetic; "
               "${transfers} loads and stores of returned doubles through st(0)")
