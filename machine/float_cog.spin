' float_cog.spin - IEEE 754 single precision arithmetic in a cog of its own. A machine cog
' hands it one operation at a time through a mailbox of three longs in hub memory (FLOAT.md):
'
'   long 0  the operation (one of the OP_ numbers below); 0 while the float cog is idle
'   long 1  the first operand, and the result once the operation is done
'   long 2  the second operand (binary operations and compares only)
'
' The machine writes long 2, long 1 and then long 0; the float cog writes the result to
' long 1 and then 0 to long 0. Once long 0 reads 0 again, long 1 holds the result.
' Results are those of IEEE 754 single precision with round to nearest, ties to even,
' denormal operands and results included.

CON
  OP_ADD        = 1                             ' a + b
  OP_SUB        = 2                             ' a - b
  OP_MUL        = 3                             ' a * b
  OP_DIV        = 4                             ' a / b
  OP_NEG        = 5                             ' -a (the sign bit flipped, NaNs too)
  OP_FROM_INT   = 6                             ' the signed integer a as a float
  OP_TO_INT     = 7                             ' a truncated toward zero to a signed integer
  OP_SQRT       = 8                             ' the square root of a

' A compare gives 1 or 0. Its number is $10 plus a mask of the outcomes that give 1: bit 0
' a < b, bit 1 a = b, bit 2 a > b, bit 3 unordered (a or b is a NaN).
  OP_EQ         = $12
  OP_NE         = $1D
  OP_LT         = $11
  OP_LE         = $13
  OP_GT         = $14
  OP_GE         = $16

VAR
  long  cog                                     ' the float cog + 1; 0 when not running

PUB Start(mailbox)
'' Starts the float cog on the mailbox (three longs, long aligned); true when it runs.
  Stop
  long[mailbox] := 0
  return (cog := cognew(@FloatCog, mailbox) + 1) <> 0

PUB Stop
'' Stops the float cog, if it runs.
  if cog
    cogstop(cog - 1)
    cog := 0

PUB CogLongs
'' The cog longs the float code takes, its registers included.
  return FloatSize

DAT
' The float cog. PAR points at the mailbox. Each routine leaves its result in r and jumps
' to Done. Values are unpacked as a biased exponent e and a mantissa m with its leading one
' at bit 30 and seven bits below the result's last bit; Pack rounds them to a float.
                org     0
FloatCog        mov     boxa,par
                add     boxa,#4
                mov     boxb,par
                add     boxb,#8
Wait            rdlong  cmd,par         wz      ' an operation, once there is one
        if_z    jmp     #Wait
                rdlong  a,boxa
                rdlong  b,boxb
                cmp     cmd,#$10        wc
        if_nc   jmp     #FCmp
                max     cmd,#OP_SQRT + 1
                add     cmd,#Table - 1
                jmp     cmd

Table           jmp     #FAdd
                jmp     #FSub
                jmp     #FMul
                jmp     #FDiv
                jmp     #FNeg
                jmp     #FFromInt
                jmp     #FToInt
                jmp     #FSqrt
                jmp     #Unknown

Unknown         mov     r,#0
Done            wrlong  r,boxa
                wrlong  idle,par                ' done: the result may be read
                jmp     #Wait

' a - b is a + (-b); flip is the sign bit that b was flipped by.
FSub            mov     flip,signbit
                jmp     #AddNumbers
FAdd            mov     flip,#0
AddNumbers      xor     b,flip
                mov     aa,a
                and     aa,absmask
                mov     ab,b
                and     ab,absmask
                cmp     aa,infbits      wc      ' C when both are finite
        if_c    cmp     ab,infbits      wc
        if_nc   jmp     #:special
                cmp     aa,ab           wc      ' |a| >= |b| from here on
        if_c    mov     t,a
        if_c    mov     a,b
        if_c    mov     b,t
        if_c    mov     t,aa
        if_c    mov     aa,ab
        if_c    mov     ab,t
                cmp     ab,#0           wz
        if_nz   jmp     #:sum
                cmp     aa,#0           wz      ' zeros: -0 only for -0 + -0
        if_z    and     a,b
:a              mov     r,a
                jmp     #Done
:sum            mov     x,ab
                call    #Unpack
                mov     ma,um
                mov     n,ue
                mov     x,aa
                call    #Unpack
                mov     e,ue
                sub     n,ue
                neg     n,n                     ' the exponents' difference, >= 0
                mov     m,ma
                shl     m,#7
                call    #ShiftSticky            ' b aligned with a
                shl     um,#7
                mov     s,a
                and     s,signbit
                mov     t,a
                xor     t,b
                shl     t,#1            wc      ' C when the signs differ
        if_nc   add     m,um
        if_c    sub     um,m
        if_c    mov     m,um
                jmp     #Pack
:special        xor     b,flip                  ' a NaN, or an infinity
                call    #Nans
                xor     b,flip
                mov     r,b
                cmp     aa,infbits      wz
        if_nz   jmp     #Done                   ' finite + inf
                cmp     ab,infbits      wz
        if_nz   jmp     #:a
                cmp     a,b             wz      ' inf - inf is invalid
        if_nz   jmp     #Invalid
                jmp     #:a

FMul            call    #Signs
                cmp     aa,infbits      wc      ' C when both are finite
        if_c    cmp     ab,infbits      wc
        if_nc   jmp     #:special
                cmp     aa,#0           wz
        if_nz   cmp     ab,#0           wz
        if_z    jmp     #Zero
                call    #UnpackBoth
                add     e,ue
                sub     e,#127
                mov     m,#0                    ' m:t = ma * um, 48 bits
                mov     t,#0
                mov     n,#24
:bit            shr     um,#1           wc
        if_c    add     m,ma
                shr     m,#1            wc
                rcr     t,#1
                djnz    n,#:bit
                shl     m,#8                    ' the top 32 of the 48 bits, and a sticky bit
                mov     t2,t
                shr     t2,#24
                or      m,t2
                shl     t,#8            wz
        if_nz   or      m,#1
                jmp     #Pack
:special        call    #Nans                   ' a NaN, or an infinity
                cmp     aa,#0           wz      ' inf * 0 is invalid
        if_nz   cmp     ab,#0           wz
        if_z    jmp     #Invalid
                jmp     #Inf

FDiv            call    #Signs
                cmp     aa,infbits      wc      ' C when both are finite
        if_c    cmp     ab,infbits      wc
        if_nc   jmp     #:special
                cmp     ab,#0           wz
        if_z    jmp     #:byzero
                cmp     aa,#0           wz
        if_z    jmp     #Zero
                call    #UnpackBoth
                sub     e,ue
                add     e,#127
                cmp     ma,um           wc      ' ma / um in [1, 2)
        if_c    shl     ma,#1
        if_c    sub     e,#1
                mov     m,#0                    ' 26 bits of the quotient
                mov     n,#26
:bit            cmpsub  ma,um           wc
                rcl     m,#1
                shl     ma,#1
                djnz    n,#:bit
                shl     m,#5
                cmp     ma,#0           wz      ' a remainder is a sticky bit
        if_nz   or      m,#1
                jmp     #Pack
:byzero         cmp     aa,#0           wz      ' 0 / 0 is invalid
        if_z    jmp     #Invalid
                jmp     #Inf
:special        call    #Nans                   ' a NaN, or an infinity
                cmp     aa,infbits      wz
        if_nz   jmp     #Zero                   ' finite / inf
                cmp     ab,infbits      wz      ' inf / inf is invalid
        if_z    jmp     #Invalid
                jmp     #Inf

FNeg            mov     r,a
                xor     r,signbit
                jmp     #Done

FFromInt        mov     s,a
                and     s,signbit
                abs     m,a
                mov     e,#127 + 30
                jmp     #Pack

' Out of range, infinities and NaNs give $8000_0000.
FToInt          mov     e,a
                shr     e,#23
                and     e,#$FF
                mov     r,#0
                cmp     e,#127          wc      ' |a| < 1
        if_c    jmp     #Done
                cmp     e,#127 + 31     wc
                mov     r,signbit
        if_nc   jmp     #Done
                mov     r,a
                and     r,fracmask
                or      r,implicit
                sub     e,#127 + 23
                cmps    e,#0            wc
        if_nc   shl     r,e
                neg     e,e
        if_c    shr     r,e
                cmps    a,#0            wc
                negc    r,r
                jmp     #Done

FSqrt           mov     aa,a
                and     aa,absmask
                cmp     infbits,aa      wc
        if_c    jmp     #QuietA
                mov     r,a
                cmp     aa,#0           wz      ' +0 and -0 stay as they are
        if_z    jmp     #Done
                cmps    a,#0            wc
        if_c    jmp     #Invalid
                cmp     aa,infbits      wz
        if_z    jmp     #Done
                mov     x,aa
                call    #Unpack
                mov     e,ue                    ' a = um / 2^24 * 2^e with e even
                sub     e,#127
                test    e,#1            wz
        if_z    shl     um,#1
        if_nz   shl     um,#2
        if_nz   sub     e,#1
                sar     e,#1
                add     e,#127
                shl     um,#6                   ' digit pairs from bit 31 down
                mov     m,#0                    ' the root
                mov     t,#0                    ' the remainder
                mov     n,#26
:bit            shl     um,#1           wc
                rcl     t,#1
                shl     um,#1           wc
                rcl     t,#1
                mov     t2,m
                shl     t2,#2
                or      t2,#1
                cmpsub  t,t2            wc
                rcl     m,#1
                djnz    n,#:bit
                shl     m,#5
                cmp     t,#0            wz
        if_nz   or      m,#1
                mov     s,#0
                jmp     #Pack

' Compares: n is the outcome, 0 less, 1 equal, 2 greater, 3 unordered; the result is that
' bit of the operation's mask. Signed magnitudes become two's complement, so -0 = +0.
FCmp            mov     aa,a
                and     aa,absmask
                mov     ab,b
                and     ab,absmask
                mov     n,#3
                cmp     infbits,aa      wc
        if_nc   cmp     infbits,ab      wc
        if_c    jmp     #:pick
                cmps    a,#0            wc
                negc    aa,aa
                cmps    b,#0            wc
                negc    ab,ab
                cmps    aa,ab           wz, wc
                mov     n,#2
        if_z    mov     n,#1
        if_c    mov     n,#0
:pick           mov     r,cmd
                shr     r,n
                and     r,#1
                jmp     #Done

' A NaN operand gives itself made quiet, a's before b's; otherwise Nans returns.
Nans            mov     t,a
                and     t,absmask
                cmp     infbits,t       wc
        if_c    jmp     #QuietA
                mov     t,b
                and     t,absmask
                cmp     infbits,t       wc
        if_nc   jmp     #Nans_ret
                mov     r,b
                jmp     #Quiet
QuietA          mov     r,a
Quiet           or      r,quietbit
                jmp     #Done
Nans_ret        ret

Invalid         mov     r,defaultnan
                jmp     #Done
Inf             mov     r,infbits               ' infinity or zero, of sign s
                or      r,s
                jmp     #Done
Zero            mov     r,s
                jmp     #Done

' The sign of a product or quotient in s, the magnitudes in aa and ab.
Signs           mov     s,a
                xor     s,b
                and     s,signbit
                mov     aa,a
                and     aa,absmask
                mov     ab,b
                and     ab,absmask
Signs_ret       ret

' ab unpacked to um and ue, aa to ma and e.
UnpackBoth      mov     x,aa
                call    #Unpack
                mov     ma,um
                mov     e,ue
                mov     x,ab
                call    #Unpack
UnpackBoth_ret  ret

' The finite nonzero magnitude x as mantissa um with its leading one at bit 23 and biased
' exponent ue: x = um / 2^23 * 2^(ue - 127). Denormals get exponents below 1.
Unpack          mov     ue,x
                shr     ue,#23          wz
                mov     um,x
                and     um,fracmask
        if_nz   or      um,implicit
        if_nz   jmp     #Unpack_ret
                mov     ue,#1
                shl     um,#7
                call    #Normalize
                shr     um,#7
Unpack_ret      ret

' um (nonzero) shifted up until its leading one is at bit 30, ue lowered as much.
Normalize       cmp     um,bit15        wc
        if_c    shl     um,#16
        if_c    sub     ue,#16
                cmp     um,implicit     wc      ' below bit 23
        if_c    shl     um,#8
        if_c    sub     ue,#8
                cmp     um,bit27        wc
        if_c    shl     um,#4
        if_c    sub     ue,#4
                cmp     um,bit29        wc
        if_c    shl     um,#2
        if_c    sub     ue,#2
                cmp     um,bit30        wc
        if_c    shl     um,#1
        if_c    sub     ue,#1
Normalize_ret   ret

' m shifted right by n (unsigned), with a 1 in bit 0 when the bits shifted out held a 1.
ShiftSticky     cmp     n,#0            wz
        if_z    jmp     #ShiftSticky_ret
                cmp     n,#32           wc
        if_nc   jmp     #:all
                mov     t,m
                neg     t2,n                    ' 32 - n
                shl     t,t2            wz      ' the bits that go out
                shr     m,n
        if_nz   or      m,#1
                jmp     #ShiftSticky_ret
:all            cmp     m,#0            wz
                mov     m,#0
        if_nz   mov     m,#1
ShiftSticky_ret ret

' The float of sign s, biased exponent e (any value) and mantissa m (any nonzero value,
' m = 0 gives +0): m / 2^30 * 2^(e - 127), rounded to nearest, ties to even.
Pack            cmp     m,#0            wz
        if_z    mov     r,#0
        if_z    jmp     #Done
                test    m,signbit       wz
        if_z    jmp     #:left
                shr     m,#1            wc
        if_c    or      m,#1
                add     e,#1
                jmp     #:placed
:left           test    m,bit30         wz
        if_nz   jmp     #:placed
                mov     um,m
                mov     ue,e
                call    #Normalize
                mov     m,um
                mov     e,ue
:placed         cmps    e,#1            wc      ' a denormal: shifted to exponent 1
        if_nc   jmp     #:normal
                mov     n,#1
                sub     n,e
                call    #ShiftSticky
                mov     e,#1
:normal         cmps    e,#$FF          wc
        if_nc   jmp     #Inf
                mov     r,e
                sub     r,#1
                shl     r,#23
                mov     t,m
                shr     t,#7
                add     r,t                     ' a carry of the mantissa goes on
                and     m,#$7F
                test    r,#1            wc
                addx    m,#0                    ' above half, or half and odd: up
                cmp     m,#$41          wc
        if_nc   add     r,#1
                or      r,s
                jmp     #Done

idle            long    0
signbit         long    $8000_0000
absmask         long    $7FFF_FFFF
infbits         long    $7F80_0000
quietbit        long    $0040_0000
defaultnan      long    $FFC0_0000
fracmask        long    $007F_FFFF
implicit        long    $0080_0000
bit15           long    $0000_8000
bit27           long    $0800_0000
bit29           long    $2000_0000
bit30           long    $4000_0000

boxa            res     1                       ' the mailbox's long 1
boxb            res     1                       ' the mailbox's long 2
cmd             res     1
a               res     1
b               res     1
r               res     1
s               res     1
e               res     1
m               res     1
n               res     1
t               res     1
t2              res     1
x               res     1
ue              res     1
um              res     1
ma              res     1
aa              res     1
ab              res     1
flip            res     1
FloatEnd
                fit     496

DAT
FloatSize       long    FloatEnd                ' the cog longs, from the labels
