
PUB Main
  start
' a comment still reaches the output

DAT
PUB Other

