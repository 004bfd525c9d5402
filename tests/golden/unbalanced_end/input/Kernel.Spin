' unbalanced_end: an END without an open level closes the section mode without a word; code
' is dropped from then on, while comments, empty lines and section keywords still come
' through. A second END is a nesting error, on the console and in the log.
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
