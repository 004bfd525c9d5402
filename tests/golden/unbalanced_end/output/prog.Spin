
PUB Main
  start
  dropped_spin_code
' a comment still reaches the output

DAT
                mov     x,#1
PUB Other
  also_dropped

