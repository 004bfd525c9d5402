' Kernel.Spin - kernel template of the C machine: a stack machine in one cog that runs every
' integer and pointer operator of LCC's bytecode output, as veltrix-as encodes it.
'
' VELTRIX reads this template from the marker line below on and writes NAME.Spin. These
' first lines are notes for whoever edits the template; no generated program shows them.
'
' Builds, chosen by options on the VELTRIX command line:
'   none, or /SPIN    a program of its own: Main runs the C program to its end, and with it
'                     the Spin cog ends; the serial port carries the program's output and
'                     the runner's signals (machine/README.md, "The runner")
'   /OBJECT           a callable object: Start, Stop, Run, MachineState, and one method head
'                     per function of the C source; after Start, calling a head runs that
'                     C function on the machine and returns its value
' Boards and clocks: /DEMO, /PROTO, /HYDRA, /KORVEL, /XTALn, /PLLnX, /nMHZ, /RCFAST as for any
' kernel. The serial bit time is taken from the clock frequency at run time.
'
' <<KERNEL FOR LCC>>
' <<INSERT HEADER>>
' *****************************************************************************
' *                                                                           *
' *     the name of the generated program                                     *
' *                                                                           *
' *****************************************************************************
' <<END>>

CON
' <<IFN OBJECT>>
' <<INSERT CLKMODE>>
  _CLKMODE      = XTAL1 + PLL16X
  _XINFREQ      = 5_000_000
' <<END>>
' <<END>>
  BAUD          = 115_200                       ' the serial port: 8 data bits, no parity, 1 stop
  TX_PIN        = 30
  RX_PIN        = 31
  STACK_BYTES   = 4096                          ' the C stack, at the top of the block
  EXPR_BYTES    = 128                           ' room ENTER keeps below a frame for expressions
' <<IF OBJECT>>
  BLOCK_LONGS   = 1536                          ' the block of heap and stack (VAR)
' <<ELSE>>
  SPIN_BYTES    = 256                           ' left to the Spin cog's stack above Start's
' <<END>>
' <<IF OBJECT>>
  RX_BYTES      = 256                           ' the receive ring: a power of 2
' <<ELSE>>
  RX_BYTES      = 2048
' <<END>>
  MAX_ARGS      = 8                             ' arguments a method head passes on
  MAX_HEADS     = 64                            ' method heads that reach their C function

' The machine's state, as MachineState returns it.
  STATE_RUNNING = 0                             ' running, waiting for a call, or not started
  STATE_RETURNED = 1                            ' a program build's main returned (or __halt)
  STATE_CRASHED = 2                             ' see the CRASH_ causes

' Why the machine crashed; the runner sees the cause on the serial port.
  CRASH_OPCODE  = 1                             ' an opcode without a routine
  CRASH_STACK   = 2                             ' a frame would reach below the stack
  CRASH_DIVIDE  = 3                             ' a division or modulo by zero
' <<IF OBJECT>>

' Method numbers of this object: the heads follow the PUB methods above them, and the PRI
' methods come after all PUB methods.
  FIRST_HEAD    = 7                             ' after Start Stop Run MachineState and
                                                ' BytecodeVersion SourceFile
  PRI_COUNT     = 5                             ' Invoke ReadsInput Relocate RunAt Patch
' <<END>>

' The opcodes of the machine, as the listing numbers them:
' <<INSERT OPCVALUES>>
  VAL_SYS_RELOC = $F3
  VAL_SYS_HALT  = $F4
' <<END>>
' <<IF FLOAT>>

OBJ
  fpu : "float_cog"                             ' float operations, in a cog of their own
' <<END>>

VAR
  long  cog                                     ' cog number + 1 while the machine runs
  long  rxCog                                   ' cog number + 1 while the receiver runs
  long  state                                   ' STATE_RUNNING, _RETURNED or _CRASHED
  long  value                                   ' what the last call returned
  long  calladdr                                ' hub address to run; the machine clears it
  long  args[MAX_ARGS]                          ' the arguments of a call from Spin
' <<IF FLOAT>>
  long  fmail[3]                                ' the float cog's mailbox: operation, a, b
' <<END>>
' <<IF OBJECT>>
  long  block[BLOCK_LONGS]                      ' the heap, and the stack at its top
  word  heads[MAX_HEADS]                        ' image address of each head's C function
' <<END>>

' <<IFN OBJECT>>
PUB Main
'' Runs the C program to its end. Then Main stops the cogs that Start started (the receiver,
'' the float cog) and returns, and the Spin cog stops with it.
  Run
  Stop

' <<END>>
PUB Start : ok
'' Starts the machine in a free cog, where it waits for calls; true when a cog was free.
'' The first Start relocates the image.
  Stop
  base := @LccCode                              ' the machine's registers, which cognew
                                                ' copies into the cog with the code
' <<IF OBJECT>>
  heapFirst := @block
  stackPast := @block[BLOCK_LONGS]
  aStub := @Stub
  Patch
' <<ELSE>>
  heapFirst := (@result + SPIN_BYTES + 3) & !3  ' the free hub memory above Spin's stack
  stackPast := $8000
' <<END>>
  heapPast := stackPast - STACK_BYTES #> heapFirst ' with less room, no heap
  limit := heapPast + EXPR_BYTES
  if ReadsInput                                 ' the receive ring at the heap's end
    heapPast := heapPast - constant(RX_BYTES + 12) #> heapFirst
    long[heapPast] := long[heapPast + 4] := 0   ' bytes received, bytes taken
    long[heapPast + 8] := RX_BYTES - 1
    rxBitTime := clkfreq / BAUD
    rxCog := cognew(@RxEntry, heapPast) + 1
    limit #>= heapPast + constant(RX_BYTES + 12 + EXPR_BYTES) ' the stack stays above the ring
  Relocate                                      ' after the receiver, which then misses less
  bitTime := clkfreq / BAUD #> 32               ' at least what the sending loop needs
  aState := @state
  aValue := @value
  aCall := @calladdr
  aArgs := @args
  state := value := calladdr := 0
' <<IF FLOAT>>
  fbox1 := @fmail[1]
  fbox2 := @fmail[2]
  ifnot fpu.Start(@fmail)
    Stop
    return false
  ok := cog := cognew(@Entry, @fmail) + 1
  ifnot ok
    fpu.Stop
' <<ELSE>>
  ok := cog := cognew(@Entry, 0) + 1
' <<END>>

PUB Stop
'' Stops the machine's cog if it still runs, and the receiver and the float cog with it.
  if cog
    cogstop(cog~ - 1)
  if rxCog
    cogstop(rxCog~ - 1)
' <<IF FLOAT>>
  fpu.Stop
' <<END>>

PUB Run
'' Starts the machine and runs the C program's main to its end; returns what main returned, and
'' 0 after a crash or when no cog was free (MachineState tells these apart). The program runs on
'' the image in place: a second Run starts from the globals that the first one left.
  if Start
    return RunAt(@LccCode)

PUB MachineState
'' STATE_RETURNED when a program build's main returned, STATE_CRASHED when the machine crashed,
'' STATE_RUNNING otherwise.
  return state

PUB BytecodeVersion
'' The bytecode version of the listing that the program was built from.
' <<INSERT BYTECODEVERSION>>
  return String( "00" )
' <<END>>

PUB SourceFile
'' The C source file of the bytecode image.
' <<INSERT SOURCEFILE>>
  return String( "Kernel.c" )
' <<END>>
' <<IF OBJECT>>

' The functions of the C program, one method head each. Start makes each of them run Invoke.
' <<INSERT METHODS>>
' PUB function( arg1 )                          ' int(int)
' <<END>>

PRI Invoke(a1, a2, a3, a4, a5, a6, a7, a8)
' The body of every method head: the number of the head that Spin called is the operand of the
' call in the caller's code, the byte before the return address of this frame.
  longmove(@args, @a1, MAX_ARGS)
  return RunAt(@LccCode + heads[byte[word[@result - 2] - 1] - FIRST_HEAD])
' <<END>>

PRI ReadsInput | at
' True when the start-up code holds SYS.RX: the program reads the serial port.
  at := @LccCode
  if byte[at] == VAL_SYS_RELOC
    at += 3
  return byte[at] == VAL_SYS_RX

PRI Relocate | at, n
' Adds the image's hub address to each long that the start-up code's relocation table lists,
' and writes 0 over the table's count, so that this happens once.
  if byte[@LccCode] == VAL_SYS_RELOC
    at := @LccCode + byte[@LccCode + 1] + byte[@LccCode + 2] << 8
    n := word[at]
    word[at] := 0
    repeat n
      at += 2
      long[@LccCode + word[at]] += @LccCode

PRI RunAt(address)
' Has the machine run the code at a hub address (the start-up code, or a C function with args)
' and waits until it has; returns its value, 0 after a crash.
  if cog and state == STATE_RUNNING
    calladdr := address
    repeat while calladdr and state == STATE_RUNNING
  if state <> STATE_CRASHED
    return value
' <<IF OBJECT>>

PRI Patch | table, methods, headCount, body, n, at
' Points every method head at the code of Invoke, with room for Invoke's parameters, and finds
' the C function of each head: the functions of the C source (NAME.c, the first input of the
' assembler) follow the start-up code in the order of their heads, each beginning with ENTER.
' The walk steps over each opcode with its operand.
  table := @@0
  methods := byte[table + 2] - 1
  headCount := methods - PRI_COUNT - FIRST_HEAD + 1 <# MAX_HEADS
  body := long[table][methods - PRI_COUNT + 1] + constant(MAX_ARGS * 4 << 16)
  n := 0
  at := @LccCode
  repeat while n < headCount
    if byte[at] == VAL_ENTER
      heads[n] := at - @LccCode
      long[table][FIRST_HEAD + n++] := body
    case byte[at]
      VAL_LIT1:
        at += 2
      VAL_LIT4:
        at += 5
      VAL_LIT2, VAL_ADDRLP4, VAL_ADDRFP4, VAL_ADDRGP4, VAL_ARGI4, VAL_ASGNB, VAL_CALLD:
        at += 3
      VAL_EQI4, VAL_NEI4, VAL_LTI4, VAL_LEI4, VAL_GTI4, VAL_GEI4, VAL_LTU4, VAL_LEU4:
        at += 3
      VAL_GTU4, VAL_GEU4, VAL_JUMPV, VAL_RETI4, VAL_RETV, VAL_ENTER, VAL_SYS_RELOC:
        at += 3
      other:
        at++
' <<END>>

DAT
' The machine. Start has set the registers that name hub addresses before the cog copied them.
                org     0
Entry           or      outa,TxMask             ' the serial line idles high
                or      dira,TxMask

' Idle ( -- )  waits for a hub address in the calladdr long, then runs it: the image itself is
' the start-up code, any other address a C function called with the args longs.
Idle            rdlong  t1,aCall        wz
        if_z    jmp     #Idle
                mov     sp,stackPast
                mov     fp,sp
                mov     ap,sp
                mov     pc,base
                cmp     t1,base         wz
        if_z    jmp     #Fetch
                mov     fp,aArgs                ' the caller's outgoing arguments are args
                mov     pc,aStub                ' and the function returns to SYS.HALT
                jmp     #DoCall

' Fetch ( -- )  runs the next opcode. Two tests sort it into four ranges: LIT.S ($00-$3F),
' ADDRL.S ($40-$7F), ADDRF.S and ARG.S ($80-$BF), and the jump table ($C0-$FF).
Fetch           rdbyte  op,pc
                test    op,#$40         wz
                cmp     op,#$80         wc
                add     pc,#1
        if_nc_and_nz jmp *op
        if_c_and_z jmp  #LIT_S
        if_c    jmp     #ADDRL_S
                test    op,#$20         wz      ' ADDRF.S or ARG.S: 4 x the low five bits
                and     op,#$1F
                shl     op,#2
        if_nz   jmp     #ARG_S
' ADDRF.S  ( -- ap+4n )  80 cycles
ADDRF_S         add     op,ap
                sub     sp,#4
                wrlong  tos,sp
                mov     tos,op
                jmp     #Fetch

' ARG.S  ( x -- )  stores x at fp+4n  96 cycles
ARG_S           add     op,fp
                wrlong  tos,op
                rdlong  tos,sp
                add     sp,#4
                jmp     #Fetch

' LIT.S  ( -- n )  48 cycles
LIT_S           sub     sp,#4
                wrlong  tos,sp
                mov     tos,op
                jmp     #Fetch

' ADDRL.S  ( -- fp+4n )  64 cycles
ADDRL_S         and     op,#$3F
                shl     op,#2
                add     op,fp
                sub     sp,#4
                wrlong  tos,sp
                mov     tos,op
                jmp     #Fetch

' <<REMOVE>>
' Notes for whoever edits the routines; the generated program leaves them out.
' - Each routine is labelled with the name of its opcode in the listing, the first "."
'   made "_", since the generated OpcTable jumps to "#" + name.
' - The top of the stack lives in tos; the long at sp is the one below it. A routine that
'   pushes spills tos (PushT1), one that pops takes the next long into tos (Drop).
' - Every routine ends with a jump to Fetch, PushT1 or Drop.
' - No relative jumps ("#$+n"): VELTRIX counts them in lines, not in instructions.
' <<END>>
' The routines. The stack comments show the machine's stack; the cycles, measured on spinsim
' at 80 MHz by bench/machine_cycles.py, include the fetch.

' LIT1  ( -- b )  b sign-extended  80 cycles
LIT1            rdbyte  t1,pc
                add     pc,#1
                shl     t1,#24
                sar     t1,#24
                jmp     #PushT1

' LIT2  ( -- w )  w sign-extended  112 cycles
LIT2            call    #FetchWord
                shl     t1,#16
                sar     t1,#16
                jmp     #PushT1

' LIT4  ( -- l )  160 cycles
LIT4            call    #FetchWord
                mov     t3,t1
                call    #FetchWord
                shl     t1,#16
                or      t1,t3
                jmp     #PushT1

' ADDRLP4  ( -- fp+w )  112 cycles
ADDRLP4         call    #FetchWord
                add     t1,fp
                jmp     #PushT1

' ADDRFP4  ( -- ap+w )  112 cycles
ADDRFP4         call    #FetchWord
                add     t1,ap
                jmp     #PushT1

' ADDRGP4  ( -- base+w )  112 cycles
ADDRGP4         call    #FetchWord
                add     t1,base
                jmp     #PushT1

' SYS.HEAP  ( -- first byte of the heap )
SYS_HEAP        mov     t1,heapFirst
                jmp     #PushT1

' SYS.CNT  ( -- the system counter )
SYS_CNT         mov     t1,cnt
                jmp     #PushT1

' SYS.HEAPEND  ( -- just past the heap )
SYS_HEAPEND     mov     t1,heapPast
' PushT1  ( -- t1 )
PushT1          sub     sp,#4
                wrlong  tos,sp
                mov     tos,t1
                jmp     #Fetch

' ARGI4  ( x -- )  stores x at fp+w  112 cycles
ARGI4           call    #FetchWord
                add     t1,fp
                wrlong  tos,t1
                jmp     #Drop

' INDIRI4  ( a -- long[a] )  48 cycles
INDIRI4         rdlong  tos,tos
                jmp     #Fetch

' INDIRU2  ( a -- word[a] )  48 cycles
INDIRU2         rdword  tos,tos
                jmp     #Fetch

' INDIRU1  ( a -- byte[a] )  48 cycles
INDIRU1         rdbyte  tos,tos
                jmp     #Fetch

' ASGNI4  ( a x -- )  long[a] := x  80 cycles
ASGNI4          rdlong  t1,sp
                add     sp,#4
                wrlong  tos,t1
                jmp     #Drop

' ASGNI2  ( a x -- )  word[a] := x  80 cycles
ASGNI2          rdlong  t1,sp
                add     sp,#4
                wrword  tos,t1
                jmp     #Drop

' ASGNI1  ( a x -- )  byte[a] := x  80 cycles
ASGNI1          rdlong  t1,sp
                add     sp,#4
                wrbyte  tos,t1
                jmp     #Drop

' ASGNB  ( dst src -- )  copies w bytes, by longs when both ends and w allow it;
' 192 cycles for one long
ASGNB           call    #FetchWord
                rdlong  t2,sp
                add     sp,#4
                mov     t3,t2
                or      t3,tos
                or      t3,t1
                test    t3,#3           wz
        if_nz   jmp     #:bytes
                shr     t1,#2
:longs          rdlong  t3,tos
                add     tos,#4
                wrlong  t3,t2
                add     t2,#4
                djnz    t1,#:longs
                jmp     #Drop
:bytes          rdbyte  t3,tos
                add     tos,#1
                wrbyte  t3,t2
                add     t2,#1
                djnz    t1,#:bytes
                jmp     #Drop

' POP  ( x -- )  48 cycles
POP
' Drop  ( x -- )  the long below tos becomes tos
Drop            rdlong  tos,sp
                add     sp,#4
                jmp     #Fetch

' ADDI4  ( l r -- l+r )  64 cycles
ADDI4           rdlong  t1,sp
                add     sp,#4
                add     tos,t1
                jmp     #Fetch

' SUBI4  ( l r -- l-r )  64 cycles
SUBI4           rdlong  t1,sp
                add     sp,#4
                neg     tos,tos
                add     tos,t1
                jmp     #Fetch

' BANDI4  ( l r -- l&r )  64 cycles
BANDI4          rdlong  t1,sp
                add     sp,#4
                and     tos,t1
                jmp     #Fetch

' BORI4  ( l r -- l|r )  64 cycles
BORI4           rdlong  t1,sp
                add     sp,#4
                or      tos,t1
                jmp     #Fetch

' BXORI4  ( l r -- l^r )  64 cycles
BXORI4          rdlong  t1,sp
                add     sp,#4
                xor     tos,t1
                jmp     #Fetch

' BCOMI4  ( x -- ~x )  48 cycles
BCOMI4          neg     tos,tos
                sub     tos,#1
                jmp     #Fetch

' NEGI4  ( x -- -x )  48 cycles
NEGI4           neg     tos,tos
                jmp     #Fetch

' SEXT1  ( x -- x sign-extended from 8 bits )  48 cycles
SEXT1           shl     tos,#24
                sar     tos,#24
                jmp     #Fetch

' SEXT2  ( x -- x sign-extended from 16 bits )  48 cycles
SEXT2           shl     tos,#16
                sar     tos,#16
                jmp     #Fetch

' ZEXT1  ( x -- x&$FF )  48 cycles
ZEXT1           and     tos,#$FF
                jmp     #Fetch

' ZEXT2  ( x -- x&$FFFF )  48 cycles
ZEXT2           shl     tos,#16
                shr     tos,#16
                jmp     #Fetch

' <<DEFINE REGISTERS>>
' Registers of the machine.
TxMask          long    1<<TX_PIN
aStub           long    0                       ' the SYS.HALT that a call from Spin returns to
base            long    0                       ' hub address of the bytecode image
pc              long    0                       ' hub address of the next byte to run
sp              long    0                       ' hub address of the long below tos
fp              long    0                       ' frame of the running function
ap              long    0                       ' its arguments: the caller's fp
tos             long    0                       ' the top of the stack
nos             long    0
op              long    0                       ' the opcode being run
limit           long    0                       ' ENTER keeps sp at or above it
stackPast       long    0                       ' just past the stack's highest long
heapFirst       long    0                       ' the heap's first byte
heapPast        long    0                       ' just past the heap: the stack's lowest long
bitTime         long    0                       ' clock cycles per serial bit
aState          long    0                       ' hub addresses of the mailbox longs
aValue          long    0
aCall           long    0
aArgs           long    0
t1              long    0
t2              long    0
t3              long    0
t4              long    0
txData          long    0
txBits          long    0
txTime          long    0
fbox1           long    0                       ' hub addresses of the float mailbox's a and b
fbox2           long    0
' <<FINISH>>
' The jump table begins at cog address $C0, so an opcode from $C0 up is the address of its entry.
                fit     $C0
                long    0[$C0-$]
' <<INSERT OPCTABLE>>
OpcTable        jmp     #Crash                  ' one jump per opcode from $C0 up
' <<END>>
' Crash ( -- )  an opcode without a routine. The numbers past the table's end land on one of the
' four longs from $FC on: the listing names every opcode up to $FB.
Crash           mov     t1,#CRASH_OPCODE
                mov     t1,#CRASH_OPCODE
                mov     t1,#CRASH_OPCODE
                mov     t1,#CRASH_OPCODE
                mov     t2,#1
' CrashAt ( -- )  stops the machine as crashed: cause t1, at the opcode t2 bytes before pc.
CrashAt         mov     t3,pc
                sub     t3,t2
                sub     t3,base
' <<IFN OBJECT>>
                mov     txData,#$FF                 ' $FF $01 cause address
                call    #Tx
                mov     txData,#1
                call    #Tx
                shl     t3,#8
                or      t3,t1
                mov     t2,#3
                call    #TxBytes
' <<END>>
                mov     t1,#STATE_CRASHED
' Done ( -- )  writes t1 into the state long and stops the cog.
Done            wrlong  t1,aState
                cogid   t1
                cogstop t1


' FLT  ( a b -- a op b )  hands an operation of the float cog (the byte after the opcode) to
' it and waits for the result; an operation of one value takes a and ignores b. par is the
' mailbox; a program without floats never reaches this. Its time is mostly the float cog's
' round trip (machine/FLOAT.md).
FLT             rdbyte  t1,pc
                add     pc,#1
                wrlong  tos,fbox2               ' b
                rdlong  tos,sp
                add     sp,#4
                wrlong  tos,fbox1               ' a
                wrlong  t1,par                  ' the operation, last, starts it
:wait           rdlong  t1,par          wz
        if_nz   jmp     #:wait
                rdlong  tos,fbox1
                jmp     #Fetch

' LSHI4  ( l r -- l<<r )  64 cycles
LSHI4           rdlong  t1,sp
                add     sp,#4
                shl     t1,tos
                mov     tos,t1
                jmp     #Fetch

' RSHI4  ( l r -- l>>r )  arithmetic  64 cycles
RSHI4           rdlong  t1,sp
                add     sp,#4
                sar     t1,tos
                mov     tos,t1
                jmp     #Fetch

' RSHU4  ( l r -- l>>r )  logical  64 cycles
RSHU4           rdlong  t1,sp
                add     sp,#4
                shr     t1,tos
                mov     tos,t1
                jmp     #Fetch

' MULI4  ( l r -- l*r )  shift and add over the bits of the smaller operand  128-512 cycles
MULI4           rdlong  t2,sp
                add     sp,#4
                abs     t1,tos          wc      ' l*r = (-l)*(-r): make one factor positive
                negc    t2,t2
                cmp     t2,t1           wc      ' and let the loop run over the smaller
        if_c    xor     t1,t2
        if_c    xor     t2,t1
        if_c    xor     t1,t2
                mov     tos,#0
:bit            shr     t1,#1           wz,wc
        if_c    add     tos,t2
                shl     t2,#1
        if_nz   jmp     #:bit
                jmp     #Fetch

' DIVU4  ( l r -- l/r )  unsigned  272-656 cycles
DIVU4           call    #DivideU
                mov     tos,t1
                jmp     #Fetch

' MODU4  ( l r -- l%r )  unsigned  272-656 cycles
MODU4           call    #DivideU
                mov     tos,t3
                jmp     #Fetch

' DIVI4  ( l r -- l/r )  rounded toward zero  288 cycles for 13 / 5
DIVI4           call    #DivideS
                mov     t4,tos                  ' the quotient is negative when the signs differ
                xor     t4,nos
                shl     t4,#1           wc
                negc    tos,t1
                jmp     #Fetch

' MODI4  ( l r -- l%r )  with the sign of l  272 cycles for 13 % 5
MODI4           call    #DivideS
                shl     nos,#1          wc
                negc    tos,t3
                jmp     #Fetch

' EQI4  ( l r -- )  to w when l = r  144 cycles taken, 80 not
EQI4            call    #Compare
        if_z    jmp     #Branch
                jmp     #NoBranch

' NEI4  ( l r -- )  to w when l <> r  144 / 80 cycles
NEI4            call    #Compare
        if_nz   jmp     #Branch
                jmp     #NoBranch

' LTU4  ( l r -- )  to w when l < r, unsigned  144 / 80 cycles
LTU4            call    #Compare
        if_c    jmp     #Branch
                jmp     #NoBranch

' LEU4  ( l r -- )  to w when l <= r, unsigned  144 / 80 cycles
LEU4            call    #Compare
        if_c_or_z jmp   #Branch
                jmp     #NoBranch

' GTU4  ( l r -- )  to w when l > r, unsigned  144 / 80 cycles
GTU4            call    #Compare
        if_nc_and_nz jmp #Branch
                jmp     #NoBranch

' GEU4  ( l r -- )  to w when l >= r, unsigned  144 / 80 cycles
GEU4            call    #Compare
        if_nc   jmp     #Branch
                jmp     #NoBranch

' LTI4  ( l r -- )  to w when l < r, signed  144 / 80 cycles
LTI4            call    #CompareS
        if_c    jmp     #Branch
                jmp     #NoBranch

' LEI4  ( l r -- )  to w when l <= r, signed  144 / 80 cycles
LEI4            call    #CompareS
        if_c_or_z jmp   #Branch
                jmp     #NoBranch

' GTI4  ( l r -- )  to w when l > r, signed  144 / 80 cycles
GTI4            call    #CompareS
        if_nc_and_nz jmp #Branch
                jmp     #NoBranch

' GEI4  ( l r -- )  to w when l >= r, signed  144 / 80 cycles
GEI4            call    #CompareS
        if_nc   jmp     #Branch
                jmp     #NoBranch

NoBranch        add     pc,#2                   ' over the target
                jmp     #Fetch

' JUMPV  ( -- )  to w  96 cycles
JUMPV
Branch          call    #FetchWord
                mov     pc,t1
                add     pc,base
                jmp     #Fetch

' JUMPI  ( a -- )  to the hub address a
JUMPI           mov     pc,tos
                jmp     #Drop

' CALLD  ( -- x )  calls the function at w; x is its value. 384 cycles with ENTER and RETV
CALLD           call    #FetchWord
                add     t1,base
                sub     sp,#4                   ' tos stays below the frame
                wrlong  tos,sp
                jmp     #DoCall

' CALLI  ( a -- x )  calls the function at the hub address a
CALLI           mov     t1,tos
' DoCall ( -- )  pushes pc and ap, makes fp the callee's ap, goes on at t1
DoCall          sub     sp,#4
                wrlong  pc,sp
                sub     sp,#4
                wrlong  ap,sp
                mov     ap,fp
                mov     pc,t1
                jmp     #Fetch

' ENTER  ( -- )  makes a frame of w bytes; crashes when it would leave too little stack
ENTER           call    #FetchWord
                sub     sp,t1
                mov     fp,sp
                cmp     sp,limit        wc
        if_nc   jmp     #Fetch
                mov     t1,#CRASH_STACK
                mov     t2,#3
                jmp     #CrashAt

' RETV  ( -- 0 )  returns 0 from a frame of w bytes
RETV            mov     tos,#0
' RETI4  ( x -- )  returns x from a frame of w bytes: the caller gets it on its stack
RETI4           call    #FetchWord
                add     t1,fp
                mov     fp,ap
                rdlong  ap,t1
                add     t1,#4
                rdlong  pc,t1
                add     t1,#4
                mov     sp,t1
                jmp     #Fetch

' SYS.RELOC  ( -- )  Start has relocated the image: steps over the table's address
SYS_RELOC       add     pc,#2
' SYS.RX  ( -- )  marks a program that reads input: Start has started the receiver
SYS_RX          jmp     #Fetch

' SYS.FRAME  ( f a -- )  fp := f, ap := a: how __longjmp gets back into its __setjmp's frame
SYS_FRAME       mov     ap,tos
                rdlong  fp,sp
                add     sp,#4
                jmp     #Drop

' SYS.PUTC  ( c -- )  sends the low byte of c
SYS_PUTC        mov     txData,tos
' <<IFN OBJECT>>
                and     txData,#$FF
                cmp     txData,#$FF         wz      ' $FF goes out twice
        if_z    call    #Tx
                mov     txData,tos
' <<END>>
                call    #Tx
                jmp     #Drop

' SYS.HALT  ( x -- )  ends the program with x, or in an object ends the call from Spin
SYS_HALT        wrlong  tos,aValue
' <<IF OBJECT>>
                mov     t1,#0
                wrlong  t1,aCall
                jmp     #Idle
' <<ELSE>>
                mov     txData,#$FF                 ' $FF $00 x
                call    #Tx
                mov     txData,#0
                call    #Tx
                mov     t3,tos
                mov     t2,#4
                call    #TxBytes
                mov     t1,#STATE_RETURNED
                jmp     #Done
' <<END>>

' Subroutines.
' FetchWord  ( -- )  t1 := the word at pc, low byte first; pc moves past it
FetchWord       rdbyte  t1,pc
                add     pc,#1
                rdbyte  t2,pc
                add     pc,#1
                shl     t2,#8
                or      t1,t2
FetchWord_ret   ret

' Compare  ( l r -- )  flags of l against r, unsigned: C when l < r, Z when equal
Compare         rdlong  t1,sp
                add     sp,#4
                cmp     t1,tos          wz,wc
                rdlong  tos,sp
                add     sp,#4
Compare_ret     ret

' CompareS  ( l r -- )  the same, signed
CompareS        rdlong  t1,sp
                add     sp,#4
                cmps    t1,tos          wz,wc
                rdlong  tos,sp
                add     sp,#4
CompareS_ret    ret

' DivideS  ( l r -- r )  pops l into nos; t1 := |l| / |r|, t3 := |l| % |r|; crashes when r = 0
DivideS         rdlong  nos,sp
                add     sp,#4
                tjz     tos,#DivideByZero
                abs     t1,nos
                abs     t2,tos
                call    #Divide
DivideS_ret     ret

' DivideU  ( l r -- r )  t1 := l / r, t3 := l % r; crashes when r = 0
DivideU         rdlong  t1,sp
                add     sp,#4
                tjz     tos,#DivideByZero
                mov     t2,tos
                call    #Divide
DivideU_ret     ret

DivideByZero    mov     t1,#CRASH_DIVIDE
                mov     t2,#1
                jmp     #CrashAt

' Divide  ( -- )  t1 := t1 / t2, t3 := t1 % t2, unsigned, t2 > 0
Divide          cmps    t2,#0           wc      ' a divisor of 2^31 and up: the quotient is 0 or 1
        if_c    jmp     #:large
                mov     t4,#32
                mov     t3,t1                   ' a dividend below 2^16 needs 16 steps fewer
                shr     t3,#16          wz
        if_z    shl     t1,#16
        if_z    mov     t4,#16
                mov     t3,t1                   ' and 8 fewer when the next 8 bits are 0 too
                shr     t3,#24          wz
        if_z    shl     t1,#8
        if_z    sub     t4,#8
                mov     t3,#0           wc      ' C = 0: no stray bit above the quotient
:bit            rcl     t1,#1           wc      ' last quotient bit in, next dividend bit out
                rcl     t3,#1
                cmpsub  t3,t2           wc
                djnz    t4,#:bit
                rcl     t1,#1
                jmp     #Divide_ret
:large          cmpsub  t1,t2           wc
                mov     t3,t1
                mov     t1,#0
                rcl     t1,#1
Divide_ret      ret

' TxBytes  ( -- )  sends the low t2 bytes of t3, low byte first
TxBytes         mov     txData,t3
                call    #Tx
                shr     t3,#8
                djnz    t2,#TxBytes
TxBytes_ret     ret

' Tx  ( -- )  sends the low byte of txData: a start bit, 8 data bits, a stop bit
Tx              or      txData,#$100
                shl     txData,#1
                mov     txBits,#10
                mov     txTime,cnt
                add     txTime,bitTime
:bit            shr     txData,#1           wc
                muxc    outa,TxMask
                waitcnt txTime,bitTime
                djnz    txBits,#:bit
Tx_ret          ret

                fit     496

' The receiver: a cog of its own that takes every byte from the serial port into the receive
' ring, whose hub address is par: a long of bytes received, a long of bytes taken (which the
' library counts), a long of the ring's size - 1, then the bytes. A byte that finds the ring
' full is dropped.
                org     0
RxEntry         mov     rxTaken,par
                add     rxTaken,#4
                mov     rxBuf,rxTaken
                add     rxBuf,#4
                rdlong  rxMask,rxBuf
                add     rxBuf,#4
                mov     rxHalf,rxBitTime        ' from the start bit's edge to bit 0's middle
                shr     rxHalf,#1
                add     rxHalf,rxBitTime
                mov     rxCount,#0
RxByte          waitpne RxPinMask,RxPinMask           ' the start bit
                mov     rxTime,rxHalf
                add     rxTime,cnt
                mov     rxBits,#8
RxBit           waitcnt rxTime,rxBitTime
                test    RxPinMask,ina          wc
                rcr     rxData,#1
                djnz    rxBits,#RxBit
                shr     rxData,#24
                rdlong  rxAt,rxTaken
                neg     rxAt,rxAt
                add     rxAt,rxCount            ' the bytes in the ring
                cmp     rxAt,rxMask         wz,wc
        if_nc_and_nz jmp #RxStop
                mov     rxAt,rxCount
                and     rxAt,rxMask
                add     rxAt,rxBuf
                wrbyte  rxData,rxAt
                add     rxCount,#1
                wrlong  rxCount,par
RxStop          waitcnt rxTime,#0               ' the middle of the stop bit
                waitpeq RxPinMask,RxPinMask
                jmp     #RxByte

RxPinMask          long    1<<RX_PIN
rxBitTime       long    0                       ' clock cycles per bit, which Start sets
rxTaken         long    0
rxBuf           long    0
rxMask          long    0
rxHalf          long    0
rxCount         long    0
rxTime          long    0
rxBits          long    0
rxData          long    0
rxAt            long    0
                fit     496

' <<IF OBJECT>>
' What a function called from Spin returns to.
Stub            byte    VAL_SYS_HALT
' <<END>>
' The image keeps its words and longs at aligned offsets, so it begins on a long.
                long    0
' <<INSERT LCCCODE>>
LccCode         byte    0
' <<END>>
' <<IF SPIN>>
' <<END>>
