
' *****************************************************************************
' *                                                                           *
' *                                                              hello.Spin   *
' *                                                                           *
' *****************************************************************************

CON

  _CLKMODE      = RCFAST

  TV_PIN        = 12

  STACK_LONGS   = 64                            ' hub stack of the C program, in longs

' The machine's state, as MachineState returns it.
  STATE_RUNNING = 0                             ' running, or not started
  STATE_RETURNED = 1                            ' main returned; Run returned its value
  STATE_CRASHED = 2                             ' no routine for an opcode, or the stack full

' The LEDs that show the low bits of main's value once a program build has run it.
  LED_FIRST     = 16                            ' the eight LEDs of the demo board
  LED_LAST      = 23

' The opcodes of the machine, as the listing numbers them:

  VAL_LIT       = $90
  VAL_CNSTI4    = $C0
  VAL_ADDRGP4   = $C1
  VAL_ADDRFP4   = $C2
  VAL_ADDRLP4   = $C3
  VAL_INDIRI4   = $C4
  VAL_INDIRI1   = $C5
  VAL_ASGNI4    = $C6
  VAL_ASGNI2    = $C7
  VAL_ADDI4     = $C8
  VAL_SUBI4     = $C9
  VAL_NEI4      = $CA
  VAL_JUMPV     = $CB
  VAL_CALLI4    = $CC
  VAL_ENTER     = $CD
  VAL_RETI4     = $CE
  VAL_SYS_HALT  = $CF

VAR
  long  cog                                     ' cog number + 1 while the machine runs
  long  image                                   ' PAR: hub address of the bytecode image
  long  stacktop                                ' hub address just past the stack
  long  state                                   ' STATE_RUNNING, _RETURNED or _CRASHED
  long  value                                   ' what main returned
  long  trace                                   ' TEST, DEBUG: opcode << 16 + image address
  long  go                                      ' DEBUG: set to let one instruction run
  long  stack[STACK_LONGS]

PUB Main
'' Runs the C program to its end.
  Run
  Report
  dira[LED_LAST..LED_FIRST]~~
  if MachineState == STATE_CRASHED              ' a crash: all LEDs blink
    repeat
      !outa[LED_LAST..LED_FIRST]
      waitcnt(clkfreq / 4 + cnt)
  outa[LED_LAST..LED_FIRST] := value            ' show the low bits of main's value
  repeat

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
    Stop
  return value

PUB MachineState
'' STATE_RETURNED when main returned, STATE_CRASHED when the machine crashed, STATE_RUNNING
'' while it runs (or before the first Start).
  return state

PUB BytecodeVersion
'' The bytecode version of the listing that the program was built from.

  return String( "01" )

PUB SourceFile
'' The C source file of the bytecode image.

  return String( "hello.c" )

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
                add     pc,#1
                cmp     op,#$C0         wc      ' $C0 and up: through the jump table
        IF_NC   jmp     #Dispatch
                cmp     op,#VAL_LIT     wc      ' below LIT: no opcode of this machine
        IF_C    jmp     #Crash
                sub     op,#VAL_LIT             ' LIT and up push opcode - LIT
                mov     tos,op
PushNext        call    #Push                   ' the end of every routine that pushes
                jmp     #Fetch

Dispatch        sub     op,#$C0
                cmp     op,#Crash-OpcTable wc   ' the table ends where Crash begins
        IF_NC   jmp     #Crash
                add     op,#OpcTable
                jmp     op                      ' through the table to the routine

OpcTable        jmp     #CNSTI4                 ' $C0
                jmp     #ADDRGP4                ' $C1
                jmp     #ADDRFP4                ' $C2
                jmp     #ADDRLP4                ' $C3
                jmp     #INDIRI4                ' $C4
                jmp     #INDIRI1                ' $C5
                jmp     #ASGNI4                 ' $C6
                jmp     #ASGNI2                 ' $C7
                jmp     #ADDI4                  ' $C8
                jmp     #SUBI4                  ' $C9
                jmp     #NEI4                   ' $CA
                jmp     #JUMPV                  ' $CB
                jmp     #CALLI4                 ' $CC
                jmp     #ENTER                  ' $CD
                jmp     #RETI4                  ' $CE
                jmp     #SYS_HALT               ' $CF

Crash           mov     t1,#STATE_CRASHED       ' no routine, or the stack full
Done            wrlong  t1,aState
                cogid   t1
                cogstop t1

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
        IF_Z    jmp     #NEI4_1                 ' equal: on with the next opcode
                mov     pc,t1
                add     pc,base
NEI4_1          jmp     #Fetch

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
        IF_C    jmp     #Crash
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
        IF_C    jmp     #Crash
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
                fit     496

' The image keeps its words and longs at aligned offsets, so it begins on a long.
                long    0

LccCode byte    $CC, $04, $00                   ' 0000          CALLI4  main
        byte    $CF                             ' 0003          SYS.HALT
        byte    $CD, $04                        ' 0004  main:   ENTER   4       ; int i
        byte    $C3, $04                        ' 0006          ADDRLP4 4
        byte    $90                             ' 0008          LIT     0
        byte    $C6                             ' 0009          ASGNI4
        byte    $CB, $28, $00                   ' 000A          JUMPV   L3
        byte    $C1, $58, $00                   ' 000D  L2:     ADDRGP4 total
        byte    $C1, $58, $00                   ' 0010          ADDRGP4 total
        byte    $C4                             ' 0013          INDIRI4
        byte    $C1, $4C, $00                   ' 0014          ADDRGP4 text
        byte    $C3, $04                        ' 0017          ADDRLP4 4
        byte    $C4                             ' 0019          INDIRI4
        byte    $C8                             ' 001A          ADDI4
        byte    $C5                             ' 001B          INDIRI1
        byte    $CC, $41, $00                   ' 001C          CALLI4  plus
        byte    $C6                             ' 001F          ASGNI4
        byte    $C3, $04                        ' 0020          ADDRLP4 4       ; i++
        byte    $C3, $04                        ' 0022          ADDRLP4 4
        byte    $C4                             ' 0024          INDIRI4
        byte    $91                             ' 0025          LIT     1
        byte    $C8                             ' 0026          ADDI4
        byte    $C6                             ' 0027          ASGNI4
        byte    $C1, $4C, $00                   ' 0028  L3:     ADDRGP4 text    ; text[i] != 0
        byte    $C3, $04                        ' 002B          ADDRLP4 4
        byte    $C4                             ' 002D          INDIRI4
        byte    $C8                             ' 002E          ADDI4
        byte    $C5                             ' 002F          INDIRI1
        byte    $90                             ' 0030          LIT     0
        byte    $CA, $0D, $00                   ' 0031          NEI4    L2
        byte    $C1, $54, $00                   ' 0034          ADDRGP4 count
        byte    $C3, $04                        ' 0037          ADDRLP4 4
        byte    $C4                             ' 0039          INDIRI4
        byte    $C7                             ' 003A          ASGNI2
        byte    $C1, $58, $00                   ' 003B          ADDRGP4 total
        byte    $C4                             ' 003E          INDIRI4
        byte    $CE, $00                        ' 003F          RETI4   0
        byte    $C2, $0C                        ' 0041  plus:   ADDRFP4 12      ; return a + b;
        byte    $C4                             ' 0043          INDIRI4
        byte    $C2, $08                        ' 0044          ADDRFP4 8
        byte    $C4                             ' 0046          INDIRI4
        byte    $C8                             ' 0047          ADDI4
        byte    $CE, $08                        ' 0048          RETI4   8
                                                ' 004A          ALIGN   4
        byte    $00, $00
        byte    $48, $65, $6C, $6C, $6F         ' 004C  text:   BYTE    "Hello!",0
        byte    $21, $00                        ' 0051
                                                ' 0053          ALIGN   2
        byte    $00
        byte    $00, $00                        ' 0054  count:  WORD    0
                                                ' 0056          ALIGN   4
        byte    $00, $00
        byte    $00, $00, $00, $00              ' 0058  total:  LONG    0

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
        IF_Z    jmp     #:wait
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

