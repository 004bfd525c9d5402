
CON
  _stack = 16

PUB Start
  cognew(@entry, 0)

DAT
' the virtual machine
                org     0
entry           mov     pc,par
loop    IF_Z    jmp     #loop
seven_7 IF_C    add     x,#1            wz
eight_ch IF_C   sub     x,#1
x IF_NC_AND_NZ  mov     y,#0
xy IF_C_EQ_Z    mov     y,#1
  IF_C_EQ_Z     mov     y,#2
                mov     y,#3
fifteen_chars_x nop
sixteen_chars_xx nop
                add     pc,#1                   ' next byte
                rdbyte  op,pc           wz, wc
done
' a comment between a label and its instruction
                ret
first_alone
second          jmp     #first_alone
:local          djnz    count,#:local
                jmp     next_op
a_label_much_longer_than_its_field byte 0[16]
count           long    0
code_end
PUB Other
  result := 1
DAT
table           long    1,2
code_size
{{
        documentation
}}

