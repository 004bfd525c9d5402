
DAT
entry           mov     pc,par
{
                        jmp     x
DAT
loop    if_z            jmp     #loop
}
{{
  A doc comment with { an open brace
PUB NotCode
}}
{ nested { comment } still
                        jmp     y
}
{ a brace in column 1 is never a label
}
                jmp     #entry_1
entry_1         nop
{
}"  Query $01",$09
msg             byte    "{",0
                byte    "Query $01",$09         ' { in a comment opens nothing
                nop

