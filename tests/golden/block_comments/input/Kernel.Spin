' block_comments: lines in { } and {{ }} comments are kept as written, so nothing in them is
' assembly, a warning, a label or a section keyword; a directive still acts.
' <<KERNEL FOR LCC>>
DAT
entry                   mov     pc,par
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
                        jmp     #$+0
                        nop
{
  ' <<IF NOPE>>
                        jmp     hidden
  ' <<END>>
}"  Query $01",$09
msg                     byte    "{",0
                        byte    "Query $01",$09 ' { in a comment opens nothing
                        nop
