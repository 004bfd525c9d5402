' spin_sections: Spin lines keep their indentation, empty lines collapse at the top, inside
' and at the end, and nothing before the marker takes part.
{ a comment block before the marker
PUB NotInTheProgram }
' <<KERNEL FOR LCC>>


CON
  _clkmode = xtal1 + pll16x
    _xinfreq = 5_000_000   

VAR
  long stack[32]
	byte tabbed

OBJ
  term : "Terminal"



PUB Main | i
  repeat i from 0 to 9
    term.dec(i)
  ' a comment inside the method

PRI Helper
CONSTANTS := 1
  CON_LIKE := 2


