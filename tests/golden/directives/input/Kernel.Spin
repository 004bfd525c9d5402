' directives: every template directive, nested, run with /DEBUG /TV /LOG; the log shows each
' level opened and closed.
' <<KERNEL FOR LCC>>
CON
' <<IF DEBUG>>
  debug_on = 1
' <<IF SERIAL>>
  serial = 1
' <<ELSE>>
  serial = 0
' <<END>>
' <<ELSE>>
  debug_on = 0
' <<IF DEBUG>>
  hidden_inside_hidden = 1
' <<ELSE>>
  also_hidden = 1
' <<END>>
' <<END>>
' <<IFN DEBUG>>
  not_debug = 1
' <<OR TV>>
  debug_or_tv = 1
' <<END>>
' <<IF SERIAL>>
  serial_only = 1
' <<OR VGA>>
  serial_or_vga = 1
' <<ELSE>>
  neither = 1
' <<END>>
' <<IF SERIAL>>
' <<SET turbo>>
' <<END>>
' <<IF TURBO>>
  turbo = 1
' <<END>>
' <<SELECT>>
  before_any_case = 1
' <<CASE DEBUG>>
  case_debug = 1
' <<CASE SERIAL>>
  case_serial = 1
' <<CASE TV>>
  case_tv = 1
' <<END>>
' <<if SERIAL>>
  after_lower_case_word = 1
' <<LIST OFF>>
' see <<IF SERIAL>> below: an ordinary comment
  ' <<IFN TV>>
  indented_directive_hides = 1
  ' <<END>> closes the indented one
DAT
start
' <<INSERT HEADER>>
' placeholder box, dropped
' <<END>>
                        mov     x,#1
' <<REMOVE>>
                        nop
' <<END>>
' <<DEFINE LMMCODE>>
lmm_loop
' <<FINISH>>
' <<INSERT LMMCODE>>
                        jmp     #lmm_loop
' <<END>>
' <<IF SERIAL>>
                        jmp     #serial_out
' <<END>>
x                       long    0
