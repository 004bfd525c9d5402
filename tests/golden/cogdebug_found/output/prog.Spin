
OBJ

  debug         : "korvel_cogdebug_010"

  term          : "Terminal"

PUB Main

