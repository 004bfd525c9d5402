' tab_indented: assembly indented with tabs reads as if indented with spaces; strings closed on
' their line and comments keep their tabs, and so do Spin lines.
' <<KERNEL FOR LCC>>
CON
	_stack = 16
	' <<INSERT	TVPIN>>
	' <<END>>
PUB	Start
	cognew(@entry, 0)
	repeat
		waitcnt(cnt + 1000)	
DAT
		org	0
entry		mov	pc,par
		call	#spi8
		or	OUTA,		nCSmask
loop	if_nz	djnz	count,#loop	wz
		'call	#add_loop
	' <<IF FAST>>
		shl	x,#2
	' <<END>>
		jmp	#$+1
		nop			
		nop
msg		byte	"a	b",0	' a tab	in the comment
open		byte	"no	close
spi8		ret
count		long	0
nCSmask		long	%10_0000
x		long	0	 	
