' cogdebug: INSERT COGDEBUG names the newest debugger object when there is one; LMMCODE and
' an unknown operand leave only the empty line before the block.
' <<KERNEL FOR LCC>>
OBJ
' <<INSERT COGDEBUG>>
  debug         : "Korvel_CogDebug_000"
' <<END>>
  term          : "Terminal"
' <<INSERT LMMCODE>>
' <<END>>
' <<INSERT header>>
' <<END>>
PUB Main
