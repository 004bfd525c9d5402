
PUB Start
  cognew(@entry, 0)
DAT
entry
                mov     pc,par
                jmp     #entry_1
skip                                            ' skipped over
entry_1         nop
                nop
startfill
cog             long    0
C64CharMap                                      ' the character map
                byte    $00,$3C,$66
                byte    $6E,$6E,$60
halfway                                         ' a tab before the comment
                word    1
:inner
                djnz    cog,:inner
x'c
                jmp     x
code_end                                        ' the end of the code

