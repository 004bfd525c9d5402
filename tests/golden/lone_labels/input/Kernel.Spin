' lone_labels: a label alone on its line is written alone where it stands, with its comment
' from column 49; it counts once for a relative jump and still names the warnings.
' <<KERNEL FOR LCC>>
PUB Start
  cognew(@entry, 0)
DAT
entry
                        mov     pc,par
                        jmp     #$+1
skip                            ' skipped over
                        nop
                        nop
startfill
cog                     long    0
C64CharMap                      ' the character map
                        byte    $00,$3C,$66
                        byte    $6E,$6E,$60
halfway	' a tab before the comment
                        word    1
:inner
                        djnz    cog,:inner
x'c
                        jmp     x
code_end                        ' the end of the code
