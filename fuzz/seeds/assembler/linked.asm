export main
code
proc main 0 4
CNSTI4 65
ARGI4
ADDRGP4 f
CALLI4
RETI4
LABELV $1
endproc main 0 4
import f
data
align 4
LABELV p
address main+4
=====LIBRARY=====
export f
code
proc f 0 0
ADDRFP4 0
INDIRI4
RETI4
endproc f 0 0
