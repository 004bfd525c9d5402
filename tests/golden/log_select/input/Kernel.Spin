' log_select: a SELECT inside an IF, with the log; run with /TV /NTSC /LOG.
' <<KERNEL FOR LCC>>
CON
' <<IF TV>>
' <<SELECT>>
' <<CASE PAL>>
  lines = 625
' <<CASE NTSC>>
  lines = 525
' <<END>>
' <<IF PAL>>
  pal = 1
' <<END>>
' <<END>>
