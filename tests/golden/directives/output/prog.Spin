
CON
  debug_on = 1
  serial = 0
  debug_or_tv = 1
  neither = 1
  turbo = 1
  before_any_case = 1
  case_debug = 1
  case_tv = 1
  after_lower_case_word = 1
' see <<IF SERIAL>> below: an ordinary comment
DAT
start

' *****************************************************************************
' *                                                                           *
' *                                                               prog.Spin   *
' *                                                                           *
' *****************************************************************************

                mov     x,#1
lmm_loop

x               long    0

