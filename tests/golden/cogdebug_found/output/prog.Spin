
OBJ

  debug         : "Korvel_CogDebug_010"

  term          : "Terminal"

PUB Main

