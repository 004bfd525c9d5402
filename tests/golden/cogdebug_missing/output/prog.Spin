
OBJ

  term          : "Terminal"

PUB Main

