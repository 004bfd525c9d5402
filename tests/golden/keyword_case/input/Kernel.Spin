' keyword_case: section keywords count in any letter case, OBJ is one of them, and a keyword
' may be followed by a tab or a comment; after "pub" the lines are Spin code again.
' <<KERNEL FOR LCC>>
con
  _stack = 16
dat
entry                   mov     pc,par
                        jmp     #entry
pub WriteMessage(str) | i
  repeat i from 0 to 3
    if byte[str][i] == 0
      quit
Dat' the second machine
table                   long    1,2
OBJ
  term : "Terminal"
PRI	Helper
  return 1
DAT{ the last part }
last                    long    0
