
CON
	_stack = 16

  TV_PIN        = 12

PUB	Start
	cognew(@entry, 0)
	repeat
		waitcnt(cnt + 1000)
DAT
                org     0
entry           mov     pc,par
                call    #spi8
                or      OUTA,           nCSmask
loop    IF_NZ   djnz    count,#loop     wz
		'call	#add_loop
                jmp     #loop_1
                nop
loop_1          nop
msg             byte    "a	b",0                 ' a tab	in the comment
open            byte    "no             close
spi8            ret
count           long    0
nCSmask         long    %10_0000
x               long    0

