' dat_columns: assembly lines come out in columns, and every label stays on the line of its
' instruction, whatever its length; a label alone on its line stays alone where it stands.
' <<KERNEL FOR LCC>>
CON
  _stack = 16

PUB Start
  cognew(@entry, 0)

DAT
' the virtual machine
                        org     0
entry                   mov     pc,par
loop    if_z            jmp     #loop
seven_7 if_c            add     x,#1 wz
eight_ch if_c           sub     x,#1
x if_nc_and_nz          mov     y,#0
xy if_c_eq_z            mov     y,#1
        if_c_eq_z       mov     y,#2
        if_always       mov     y,#3
fifteen_chars_x         nop
sixteen_chars_xx        nop
                        add     pc,#1           ' next byte
                        rdbyte  op,pc   wz, wc
done
' a comment between a label and its instruction
                        ret
first_alone
second                  jmp     #first_alone
:local                  djnz    count,#:local
                        jmp     next_op
a_label_much_longer_than_its_field byte 0[16]
count                   long    0
code_end
PUB Other
  result := 1
DAT
table                   long    1,2
code_size
{{
        documentation
}}
