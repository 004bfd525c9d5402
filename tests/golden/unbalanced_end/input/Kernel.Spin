' unbalanced_end: an END without an open level is a nesting error and closes nothing: the
' section goes on, and its Spin code and assembly still come through. Each such END is
' reported, on the console and in the log.
' <<KERNEL FOR LCC>>
PUB Main
  start
' <<END>>
  dropped_spin_code
' a comment still reaches the output

DAT
                        mov     x,#1
' <<END>>
PUB Other
  also_dropped
' <<IF DEBUG>>
  hidden
' <<END>>
