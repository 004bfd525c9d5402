' Kernel.Spin - kernel template of the VELTRIX example: a small stack machine that runs
' the bytecode of a C program compiled by LCC.
'
' VELTRIX reads this template from the marker line below on and writes NAME.Spin. These
' first lines are notes for whoever edits the template; no generated program shows them.
'
' Builds, chosen by options on the VELTRIX command line:
'   none, or /SPIN    a self-contained program: Main runs the C program to its end, sends
'                     how it ended on the serial port and shows main's value on the LEDs
'   /TEST             a program that ends: the same, but Main returns after the serial line;
'                     the machine leaves each opcode and its image address in the trace long
'   /DEBUG            a kernel debugger: Main lets the machine take one instruction at a
'                     time, and the opcode and variable name tables are included
'   /OBJECT           a callable object: Start, Stop, Run, MachineState and one method head
'                     per C function
' In every build Run runs the C program to its end (in /DEBUG by letting it take one
' instruction after the other) and MachineState then tells whether main returned or the
' machine crashed. The machine crashes on an opcode without a routine and when a push or a
' new frame would take the stack below its last long: it never writes past STACK_LONGS.
' Boards: /DEMO, /PROTO, /HYDRA and /KORVEL set the clock; HYDRA and KORVEL also move the
' LEDs. /XTALn, /PLLnX and /nMHZ set the clock directly. Report, at the end, sends the line.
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
' <<INSERT TVPIN>>
  TV_PIN        = 12
' <<END>>
  STACK_LONGS   = 64                            ' hub stack of the C program, in longs

' The machine's state, as MachineState returns it.
  STATE_RUNNING = 0                             ' running, or not started
  STATE_RETURNED = 1                            ' main returned; Run returned its value
  STATE_CRASHED = 2                             ' no routine for an opcode, or the stack full

' The LEDs that show the low bits of main's value once a program build has run it.
' <<REMOVE>>
' Without the SET line below no build drives them.
' <<END>>
' <<SET LEDS>>
' <<SELECT>>
' <<CASE HYDRA>>
  LED_FIRST     = 0                             ' the HYDRA's debug LED
  LED_LAST      = 0
' <<CASE KORVEL>>
  LED_FIRST     = 8
  LED_LAST      = 15
' <<END>>
' <<IFN HYDRA>>
' <<IFN KORVEL>>
  LED_FIRST     = 16                            ' the eight LEDs of the demo board
  LED_LAST      = 23
' <<END>>
' <<END>>

' The opcodes of the machine, as the listing numbers them:
' <<INSERT OPCVALUES>>
  VAL_LIT       = $90
' <<END>>

VAR
  long  cog                                     ' cog number + 1 while the machine runs
  long  image                                   ' PAR: hub address of the bytecode image
  long  stacktop                                ' hub address just past the stack
  long  state                                   ' STATE_RUNNING, _RETURNED or _CRASHED
  long  value                                   ' what main returned
  long  trace                                   ' TEST, DEBUG: opcode << 16 + image address
  long  go                                      ' DEBUG: set to let one instruction run
  long  stack[STACK_LONGS]

' <<IF DEBUG>>
OBJ
' <<INSERT COGDEBUG>>
'  debug         : "Korvel_CogDebug"
' <<END>>

' <<END>>
' <<IFN OBJECT>>
PUB Main
' <<IF DEBUG>>
'' Lets the machine run the C program one instruction at a time. Before each one, trace
'' holds its opcode and image address; OpcodeName and VariableName give the names.
  Start
  repeat while state == STATE_RUNNING
    go := 1
    repeat while go and state == STATE_RUNNING
' <<ELSE>>
'' Runs the C program to its end.
  Run
' <<END>>
  Report
' <<IF TEST>>
  return                                        ' every cog has stopped: the chip is done
' <<END>>
' <<IF LEDS>>
  dira[LED_LAST..LED_FIRST]~~
  if MachineState == STATE_CRASHED              ' a crash: all LEDs blink
    repeat
      !outa[LED_LAST..LED_FIRST]
      waitcnt(clkfreq / 4 + cnt)
  outa[LED_LAST..LED_FIRST] := value            ' show the low bits of main's value
' <<END>>
  repeat

' <<END>>
PUB Start : ok
'' Starts the machine in a free cog on the bytecode image; true when a cog was free.
  Stop
  image := @LccCode
  stacktop := @stack[STACK_LONGS]
  state := value := trace := go := 0
  ok := cog := cognew(@Entry, @image) + 1

PUB Stop
'' Stops the machine's cog if it still runs.
  if cog
    cogstop(cog~ - 1)

PUB Run
'' Runs the C program to its end; returns what main returned, and 0 after a crash or when no
'' cog was free (MachineState tells these apart). The program runs on the image in place: a
'' second Run of the same object starts from the globals that the first one left, so a C
'' program that changes its globals may return something else the second time.
  if Start
    repeat while state == STATE_RUNNING
' <<IF DEBUG>>
      go := 1                                   ' the debugger machine waits before each opcode
' <<END>>
    Stop
  return value

PUB MachineState
'' STATE_RETURNED when main returned, STATE_CRASHED when the machine crashed, STATE_RUNNING
'' while it runs (or before the first Start).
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
' <<IF DEBUG>>

PUB OpcodeName(opcode) : name
'' The name of an opcode from $C0 up, from the name table; "?" for one without a name.
  name := @OpcNames
  repeat while byte[name] and byte[name] <> opcode
    name += strsize(name + 1) + 2
  name++

PUB VariableName(address) : name | row
'' The name of the C variable at an image address, from the variable table; 0 for none.
  row := @VarNames
  repeat while byte[row]
    if ((byte[row + 1] << 8) + byte[row + 2]) == address
      return row + 3
    row += strsize(row + 3) + 4
' <<END>>
' <<IF OBJECT>>

' The functions of the C program, one method head each:
' <<INSERT METHODS>>
' PUB function( arg1 )                          ' int(int)
' <<END>>
' <<END>>

DAT
' The machine. PAR points at image; the other mailbox longs follow it in VAR order.
                org     0
Entry           mov     t1,par                  ' read the mailbox
                rdlong  base,t1
                add     t1,#4
                rdlong  sp,t1
                mov     limit,sp                ' the stack may grow down to limit
                sub     limit,StackBytes
                add     t1,#4
                mov     aState,t1
                add     t1,#4
                mov     aValue,t1
                add     t1,#4
                mov     aTrace,t1
                add     t1,#4
                mov     aGo,t1
                mov     fp,sp
                mov     pc,base                 ' the image begins with its start-up code

Fetch           rdbyte  op,pc                   ' the next opcode
' <<IF TEST>>
' <<OR DEBUG>>
                mov     t1,op                   ' publish it with its image address
                shl     t1,#16
                mov     t2,pc
                sub     t2,base
                or      t1,t2
                wrlong  t1,aTrace
' <<END>>
' <<IF DEBUG>>
:wait           rdlong  t1,aGo          wz      ' wait until Spin lets it run
        if_z    jmp     #:wait
                mov     t1,#0
                wrlong  t1,aGo
' <<END>>
                add     pc,#1
                cmp     op,#$C0         wc      ' $C0 and up: through the jump table
        if_nc   jmp     #Dispatch
                cmp     op,#VAL_LIT     wc      ' below LIT: no opcode of this machine
        if_c    jmp     #Crash
                sub     op,#VAL_LIT             ' LIT and up push opcode - LIT
                mov     tos,op
PushNext        call    #Push                   ' the end of every routine that pushes
                jmp     #Fetch

Dispatch        sub     op,#$C0
                cmp     op,#Crash-OpcTable wc   ' the table ends where Crash begins
        if_nc   jmp     #Crash
                add     op,#OpcTable
                jmp     *op                     ' through the table to the routine

' <<INSERT OPCTABLE>>
OpcTable        jmp     #Crash                  ' one jump per opcode from $C0 up
' <<END>>
Crash           mov     t1,#STATE_CRASHED       ' no routine, or the stack full
Done            wrlong  t1,aState
                cogid   t1
                cogstop t1

' <<REMOVE>>
' Notes for whoever edits the routines; the generated program leaves them out.
' - Each routine is labelled with the name of its opcode in the listing, since the
'   generated OpcTable jumps to "#" + name. A listing that names an opcode without a
'   routine here gives a program that does not compile.
' - Every routine ends with a jump to Fetch, or to PushNext with its result in tos.
' - "jmp *op" jumps through a register on purpose; "#$+2" jumps over the next two lines.
' - Every routine that grows the stack compares sp with limit before it writes there.
' <<END>>
' The routines. Operands follow the opcode in the image, words low byte first.
CNSTI4          call    #FetchWord              ' push a word constant, sign-extended
                shl     t1,#16
                sar     t1,#16
                mov     tos,t1
                jmp     #PushNext

ADDRGP4         call    #FetchWord              ' push the hub address of a global
                mov     tos,t1
                add     tos,base
                jmp     #PushNext

ADDRFP4         call    #FetchByte              ' push the address of an argument
                mov     tos,fp
                add     tos,t1
                jmp     #PushNext

ADDRLP4         call    #FetchByte              ' push the address of a local
                mov     tos,fp
                sub     tos,t1
                jmp     #PushNext

INDIRI4         call    #Pop                    ' replace an address by the long there
                rdlong  tos,tos
                jmp     #PushNext

INDIRI1         call    #Pop                    ' replace an address by the byte there,
                rdbyte  tos,tos
                shl     tos,#24                 ' sign-extended
                sar     tos,#24
                jmp     #PushNext

ASGNI4          call    #Pop2                   ' store the long tos at the address nos
                wrlong  tos,nos
                jmp     #Fetch

ASGNI2          call    #Pop2                   ' store the word tos at the address nos
                wrword  tos,nos
                jmp     #Fetch

ADDI4           call    #Pop2                   ' left + right
                add     tos,nos
                jmp     #PushNext

SUBI4           call    #Pop2                   ' left - right
                sub     nos,tos
                mov     tos,nos
                jmp     #PushNext

NEI4            call    #FetchWord              ' branch to t1 when left <> right
                call    #Pop2
                cmp     nos,tos         wz
        if_z    jmp     #$+2                    ' equal: on with the next opcode
                mov     pc,t1
                add     pc,base
                jmp     #Fetch

JUMPV           call    #FetchWord              ' go on at image address t1
                jmp     #Branch

CALLI4          call    #FetchWord              ' call the function at image address t1
                mov     tos,pc                  ' push the return address and the frame
                call    #Push
                mov     tos,fp
                call    #Push
                mov     fp,sp
Branch          mov     pc,t1
                add     pc,base
                jmp     #Fetch

ENTER           call    #FetchByte              ' make room for the locals
                sub     sp,t1
                cmp     sp,limit        wc      ' below the stack's last long: a crash
        if_c    jmp     #Crash
                jmp     #Fetch

RETI4           call    #FetchByte              ' t1: bytes of arguments to drop
                call    #Pop                    ' the value of the function
                mov     sp,fp                   ' back to the caller's frame
                rdlong  fp,sp
                add     sp,#4
                rdlong  pc,sp
                add     sp,#4
                add     sp,t1
                jmp     #PushNext

SYS_HALT        call    #Pop                    ' main has returned: hand its value over
                wrlong  tos,aValue
                mov     t1,#STATE_RETURNED
                jmp     #Done

' Subroutines.
FetchByte       rdbyte  t1,pc                   ' t1 := the next byte of the image
                add     pc,#1
FetchByte_ret   ret

FetchWord       call    #FetchByte              ' t1 := the next word, low byte first
                mov     t2,t1
                call    #FetchByte
                shl     t1,#8
                or      t1,t2
FetchWord_ret   ret

Push            sub     sp,#4                   ' push tos, unless the stack is full
                cmp     sp,limit        wc
        if_c    jmp     #Crash
                wrlong  tos,sp
Push_ret        ret

Pop             rdlong  tos,sp                  ' pop into tos
                add     sp,#4
Pop_ret         ret

Pop2            rdlong  tos,sp                  ' pop the right operand into tos
                add     sp,#4
                rdlong  nos,sp                  ' and the left one into nos
                add     sp,#4
Pop2_ret        ret

' <<DEFINE REGISTERS>>
' Registers of the machine; CogEnd is the first long that it leaves free.
base            long    0                       ' hub address of the bytecode image
pc              long    0                       ' hub address of the next byte to run
sp              long    0                       ' top of the stack, in hub memory
limit           long    0                       ' the stack's last long: sp never goes below
StackBytes      long    STACK_LONGS*4
fp              long    0                       ' frame of the running function
op              long    0                       ' the opcode being run
tos             long    0                       ' the top of the stack, once popped
nos             long    0                       ' the long below it
t1              long    0
t2              long    0
aState          long    0                       ' hub addresses of the mailbox longs
aValue          long    0
aTrace          long    0
aGo             long    0
CogEnd
' <<FINISH>>
                fit     496

' <<IF DEBUG>>
' Name tables for a debugger display.
' <<INSERT OPCNAMES>>
OpcNames        byte    $00 , "?" , 0
' <<END>>
' <<INSERT VARNAMES>>
VarNames        byte    0
' <<END>>
' <<END>>
' The image keeps its words and longs at aligned offsets, so it begins on a long.
                long    0
' <<INSERT LCCCODE>>
LccCode         byte    0
' <<END>>
' <<IFN OBJECT>>

' The report of the program builds on the serial port: one line once the machine has ended,
' "returned " and main's value in decimal, or "crashed" (in /TEST and /DEBUG followed by
' " on opcode $", its two hex digits, " at $" and the four of its image address), then CR LF.
CON
  SERIAL_TX     = 30                            ' the transmit pin of the programming port
  SERIAL_BAUD   = 115_200                       ' 8 data bits, no parity, two stop bits

VAR
  long  serial                                  ' the byte to send + $100; 0 once it has left
  long  bittime                                 ' clocks per bit, for the serial cog

PRI Report | txcog
'' Sends the line that tells how the machine ended. A serial cog sends the bytes; it is
'' stopped once the last one has left.
  serial := 0
  bittime := clkfreq / SERIAL_BAUD
  ifnot txcog := cognew(@SerialTx, @serial) + 1
    return
  case state
    STATE_RETURNED:
      SendText(string("returned "))
      SendDecimal(value)
    STATE_CRASHED:
      SendText(string("crashed"))
' <<IF TEST>>
' <<OR DEBUG>>
      SendText(string(" on opcode $"))
      SendHex(trace >> 16, 2)
      SendText(string(" at $"))
      SendHex(trace & $FFFF, 4)
' <<END>>
    other:
      SendText(string("not started: no free cog"))
  SendByte(13)
  SendByte(10)
  repeat while serial
  cogstop(txcog - 1)

PRI SendText(text)
'' Sends the bytes of a zero-terminated string.
  repeat strsize(text)
    SendByte(byte[text++])

PRI SendDecimal(n)
'' Sends n in decimal, with "-" in front when it is negative.
  if n < 0
    SendByte("-")
  else
    n := -n
  SendDigits(n)

PRI SendDigits(n)
'' Sends the digits of -n, for n of 0 or less: on the negative side -2_147_483_648 fits too.
  if n =< -10
    SendDigits(n / 10)
  SendByte("0" - n // 10)

PRI SendHex(n, digits)
'' Sends the low digits of n in upper-case hexadecimal.
  repeat digits
    SendByte(lookupz((n >> (--digits * 4)) & $F : "0".."9", "A".."F"))

PRI SendByte(c)
'' Hands one byte to the serial cog once the one before has left.
  repeat while serial
  serial := c | $100

DAT
' The serial cog. PAR points at serial, and bittime follows it. Each byte goes out as a start
' bit, eight data bits (low bit first) and two stop bits.
                org     0
SerialTx        mov     txTime,par
                add     txTime,#4
                rdlong  txBit,txTime
                or      outa,txPin              ' the line is high while idle
                or      dira,txPin
:wait           rdlong  txData,par      wz      ' the byte + $100, once there is one
        if_z    jmp     #:wait
                or      txData,txStop           ' the stop bits, and a start bit below
                shl     txData,#1
                mov     txCount,#11
                mov     txTime,cnt
                add     txTime,txBit
:bit            shr     txData,#1       wc
                muxc    outa,txPin
                waitcnt txTime,txBit
                djnz    txCount,#:bit
                wrlong  txZero,par              ' sent: the next byte may come
                jmp     #:wait

txPin           long    |<SERIAL_TX
txStop          long    $300
txZero          long    0
txBit           long    0
txTime          long    0
txData          long    0
txCount         long    0
                fit     496
' <<END>>
' <<IF SPIN>>
' <<END>>
