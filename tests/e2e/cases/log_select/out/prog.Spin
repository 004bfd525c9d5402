
CON
  lines = 525

