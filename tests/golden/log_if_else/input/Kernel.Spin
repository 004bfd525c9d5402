' log_if_else: IF DEBUG, ELSE and END at the top level without DEBUG, with the log.
' <<KERNEL FOR LCC>>
PUB Main
' <<IF DEBUG>>
  debugger.start
' <<ELSE>>
  plain.start
' <<END>>
