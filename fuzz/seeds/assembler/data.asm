code
proc put_string 4 4
file "./print.h"
line 4
;1:/* print.h - output through the machine's serial routine, for the assembler's model tests. */
;2:void __putc(int c);
;3:
;4:static void put_string(const char *s) {
ADDRGP4 $3
JUMPV
LABELV $2
line 5
;5:  while (*s) __putc(*s++);
ADDRLP4 0
ADDRFP4 0
INDIRP4
ASGNP4
ADDRFP4 0
ADDRLP4 0
INDIRP4
CNSTI4 1
ADDP4
ASGNP4
ADDRLP4 0
INDIRP4
INDIRI1
CVII4 1
ARGI4
ADDRGP4 __putc
CALLV
pop
LABELV $3
ADDRFP4 0
INDIRP4
INDIRI1
CVII4 1
CNSTI4 0
NEI4 $2
line 6
;6:}
LABELV $1
endproc put_string 4 4
proc put_unsigned 20 4
line 8
;7:
;8:static void put_unsigned(unsigned n, unsigned base) {
line 10
;9:  char digits[12];
;10:  int i = 0;
ADDRLP4 0
CNSTI4 0
ASGNI4
LABELV $6
line 11
;11:  do {
line 12
;12:    digits[i++] = "0123456789abcdef"[n % base];
ADDRLP4 16
ADDRLP4 0
INDIRI4
ASGNI4
ADDRLP4 0
ADDRLP4 16
INDIRI4
CNSTI4 1
ADDI4
ASGNI4
ADDRLP4 16
INDIRI4
ADDRLP4 4
ADDP4
ADDRFP4 0
INDIRU4
ADDRFP4 4
INDIRU4
MODU4
ADDRGP4 $9
ADDP4
INDIRI1
ASGNI1
line 13
;13:    n /= base;
ADDRFP4 0
ADDRFP4 0
INDIRU4
ADDRFP4 4
INDIRU4
DIVU4
ASGNU4
line 14
;14:  } while (n != 0);
LABELV $7
ADDRFP4 0
INDIRU4
CNSTU4 0
NEU4 $6
ADDRGP4 $11
JUMPV
LABELV $10
line 15
;15:  while (i > 0) __putc(digits[--i]);
ADDRLP4 16
ADDRLP4 0
INDIRI4
CNSTI4 1
SUBI4
ASGNI4
ADDRLP4 0
ADDRLP4 16
INDIRI4
ASGNI4
ADDRLP4 16
INDIRI4
ADDRLP4 4
ADDP4
INDIRI1
CVII4 1
ARGI4
ADDRGP4 __putc
CALLV
pop
LABELV $11
ADDRLP4 0
INDIRI4
CNSTI4 0
GTI4 $10
line 16
;16:}
LABELV $5
endproc put_unsigned 20 4
proc put_int 0 8
line 18
;17:
;18:static void put_int(int n) {
line 19
;19:  if (n < 0) {
ADDRFP4 0
INDIRI4
CNSTI4 0
GEI4 $14
line 20
;20:    __putc('-');
CNSTI4 45
ARGI4
ADDRGP4 __putc
CALLV
pop
line 21
;21:    put_unsigned(0u - (unsigned)n, 10);
CNSTU4 0
ADDRFP4 0
INDIRI4
CVIU4 4
SUBU4
ARGU4
CNSTU4 10
ARGU4
ADDRGP4 put_unsigned
CALLV
pop
line 22
;22:  } else {
ADDRGP4 $15
JUMPV
LABELV $14
line 23
;23:    put_unsigned((unsigned)n, 10);
ADDRFP4 0
INDIRI4
CVIU4 4
ARGU4
CNSTU4 10
ARGU4
ADDRGP4 put_unsigned
CALLV
pop
line 24
;24:  }
LABELV $15
line 25
;25:}
LABELV $13
endproc put_int 0 8
proc show 0 8
line 27
;26:
;27:static void show(const char *name, int n) {
line 28
;28:  put_string(name);
ADDRFP4 0
INDIRP4
ARGP4
ADDRGP4 put_string
CALLV
pop
line 29
;29:  __putc('=');
CNSTI4 61
ARGI4
ADDRGP4 __putc
CALLV
pop
line 30
;30:  put_int(n);
ADDRFP4 4
INDIRI4
ARGI4
ADDRGP4 put_int
CALLV
pop
line 31
;31:  __putc(' ');
CNSTI4 32
ARGI4
ADDRGP4 __putc
CALLV
pop
line 32
;32:  put_unsigned((unsigned)n, 16);
ADDRFP4 4
INDIRI4
CVIU4 4
ARGU4
CNSTU4 16
ARGU4
ADDRGP4 put_unsigned
CALLV
pop
line 33
;33:  __putc('\n');
CNSTI4 10
ARGI4
ADDRGP4 __putc
CALLV
pop
line 34
;34:}
LABELV $16
endproc show 0 8
data
export table
align 4
LABELV table
byte 4 1
byte 4 2
byte 4 3
byte 4 4
byte 4 5
byte 4 6
byte 4 7
byte 4 8
byte 4 9
byte 4 10
byte 4 11
byte 4 12
export middle
align 4
LABELV middle
address table+16+8
export names
align 4
LABELV names
address $19
address $20
address $21
address $22
export greeting
align 1
LABELV greeting
byte 1 104
byte 1 101
byte 1 108
byte 1 108
byte 1 111
byte 1 0
export f
align 4
LABELV f
byte 1 237
byte 1 200
skip 2
export dense
code
proc dense 4 0
file "data.c"
line 20
;1:/* data.c - initialised pointers, strings, dense and sparse switches, arrays of two dimensions,
;2:   bit-fields, unions and static locals. */
;3:#include "print.h"
;4:
;5:int table[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
;6:int *middle = &table[1][2];
;7:const char *names[] = {"zero", "one", "two", "three"};
;8:char greeting[] = "hello";
;9:struct flags {
;10:  unsigned low : 3;
;11:  int mid : 5;
;12:  unsigned high : 8;
;13:} f = {5, -3, 200};
;14:union word {
;15:  int i;
;16:  unsigned char b[4];
;17:  short s[2];
;18:} w;
;19:
;20:int dense(int x) {
line 21
;21:  switch (x) {
ADDRLP4 0
ADDRFP4 0
INDIRI4
ASGNI4
ADDRLP4 0
INDIRI4
CNSTI4 0
LTI4 $24
ADDRLP4 0
INDIRI4
CNSTI4 5
GTI4 $24
ADDRLP4 0
INDIRI4
CNSTI4 2
LSHI4
ADDRGP4 $32
ADDP4
INDIRP4
JUMPV
lit
align 4
LABELV $32
address $26
address $27
address $28
address $29
address $30
address $31
code
LABELV $26
line 22
;22:    case 0: return 10;
CNSTI4 10
RETI4
ADDRGP4 $23
JUMPV
LABELV $27
line 23
;23:    case 1: return 11;
CNSTI4 11
RETI4
ADDRGP4 $23
JUMPV
LABELV $28
line 24
;24:    case 2: return 12;
CNSTI4 12
RETI4
ADDRGP4 $23
JUMPV
LABELV $29
line 25
;25:    case 3: return 13;
CNSTI4 13
RETI4
ADDRGP4 $23
JUMPV
LABELV $30
line 26
;26:    case 4: return 14;
CNSTI4 14
RETI4
ADDRGP4 $23
JUMPV
LABELV $31
line 27
;27:    case 5: return 15;
CNSTI4 15
RETI4
ADDRGP4 $23
JUMPV
LABELV $24
line 28
;28:    default: return -1;
CNSTI4 -1
RETI4
LABELV $23
endproc dense 4 0
export sparse
proc sparse 24 0
line 32
;29:  }
;30:}
;31:
;32:int sparse(int x) {
line 33
;33:  switch (x) {
ADDRLP4 0
ADDRFP4 0
INDIRI4
ASGNI4
ADDRLP4 4
CNSTI4 77
ASGNI4
ADDRLP4 0
INDIRI4
ADDRLP4 4
INDIRI4
EQI4 $38
ADDRLP4 0
INDIRI4
ADDRLP4 4
INDIRI4
GTI4 $42
LABELV $41
ADDRLP4 8
ADDRFP4 0
INDIRI4
ASGNI4
ADDRLP4 12
CNSTI4 -1000
ASGNI4
ADDRLP4 8
INDIRI4
ADDRLP4 12
INDIRI4
EQI4 $36
ADDRLP4 8
INDIRI4
ADDRLP4 12
INDIRI4
LTI4 $34
LABELV $43
ADDRFP4 0
INDIRI4
CNSTI4 3
EQI4 $37
ADDRGP4 $34
JUMPV
LABELV $42
ADDRLP4 16
ADDRFP4 0
INDIRI4
ASGNI4
ADDRLP4 20
CNSTI4 4096
ASGNI4
ADDRLP4 16
INDIRI4
ADDRLP4 20
INDIRI4
EQI4 $39
ADDRLP4 16
INDIRI4
ADDRLP4 20
INDIRI4
LTI4 $34
LABELV $44
ADDRFP4 0
INDIRI4
CNSTI4 100000
EQI4 $40
ADDRGP4 $34
JUMPV
LABELV $36
line 34
;34:    case -1000: return 1;
CNSTI4 1
RETI4
ADDRGP4 $33
JUMPV
LABELV $37
line 35
;35:    case 3: return 2;
CNSTI4 2
RETI4
ADDRGP4 $33
JUMPV
LABELV $38
line 36
;36:    case 77: return 3;
CNSTI4 3
RETI4
ADDRGP4 $33
JUMPV
LABELV $39
line 37
;37:    case 4096: return 4;
CNSTI4 4
RETI4
ADDRGP4 $33
JUMPV
LABELV $40
line 38
;38:    case 100000: return 5;
CNSTI4 5
RETI4
ADDRGP4 $33
JUMPV
LABELV $34
line 40
;39:  }
;40:  return 0;
CNSTI4 0
RETI4
LABELV $33
endproc sparse 24 0
data
align 4
LABELV $46
byte 4 40
export counter
code
proc counter 8 0
line 43
;41:}
;42:
;43:int counter(void) {
line 45
;44:  static int n = 40;
;45:  return ++n;
ADDRLP4 0
ADDRGP4 $46
ASGNP4
ADDRLP4 4
ADDRLP4 0
INDIRP4
INDIRI4
CNSTI4 1
ADDI4
ASGNI4
ADDRLP4 0
INDIRP4
ADDRLP4 4
INDIRI4
ASGNI4
ADDRLP4 4
INDIRI4
RETI4
LABELV $45
endproc counter 8 0
export main
proc main 76 8
line 48
;46:}
;47:
;48:int main(void) {
line 49
;49:  int i, j, s = 0;
ADDRLP4 8
CNSTI4 0
ASGNI4
line 51
;50:  char *p;
;51:  for (i = 0; i < 3; i++)
ADDRLP4 4
CNSTI4 0
ASGNI4
LABELV $48
line 52
;52:    for (j = 0; j < 4; j++) s += table[i][j] * (i + 1);
ADDRLP4 0
CNSTI4 0
ASGNI4
LABELV $52
ADDRLP4 8
ADDRLP4 8
INDIRI4
ADDRLP4 0
INDIRI4
CNSTI4 2
LSHI4
ADDRLP4 4
INDIRI4
CNSTI4 4
LSHI4
ADDRGP4 table
ADDP4
ADDP4
INDIRI4
ADDRLP4 4
INDIRI4
CNSTI4 1
ADDI4
MULI4
ADDI4
ASGNI4
LABELV $53
ADDRLP4 0
ADDRLP4 0
INDIRI4
CNSTI4 1
ADDI4
ASGNI4
ADDRLP4 0
INDIRI4
CNSTI4 4
LTI4 $52
LABELV $49
line 51
ADDRLP4 4
ADDRLP4 4
INDIRI4
CNSTI4 1
ADDI4
ASGNI4
ADDRLP4 4
INDIRI4
CNSTI4 3
LTI4 $48
line 53
;53:  show("table", s);
ADDRGP4 $56
ARGP4
ADDRLP4 8
INDIRI4
ARGI4
ADDRGP4 show
CALLV
pop
line 54
;54:  show("middle", *middle + middle[1] + *(middle - 2));
ADDRGP4 $57
ARGP4
ADDRLP4 20
ADDRGP4 middle
INDIRP4
ASGNP4
ADDRLP4 20
INDIRP4
INDIRI4
ADDRLP4 20
INDIRP4
CNSTI4 4
ADDP4
INDIRI4
ADDI4
ADDRLP4 20
INDIRP4
CNSTI4 -8
ADDP4
INDIRI4
ADDI4
ARGI4
ADDRGP4 show
CALLV
pop
line 55
;55:  show("diff", (int)(middle - &table[0][0]));
ADDRGP4 $58
ARGP4
ADDRGP4 middle
INDIRP4
CVPU4 4
ADDRGP4 table
CVPU4 4
SUBU4
CVUI4 4
CNSTI4 4
DIVI4
ARGI4
ADDRGP4 show
CALLV
pop
line 56
;56:  for (i = 0; i < 4; i++) {
ADDRLP4 4
CNSTI4 0
ASGNI4
LABELV $59
line 57
;57:    put_string(names[i]);
ADDRLP4 4
INDIRI4
CNSTI4 2
LSHI4
ADDRGP4 names
ADDP4
INDIRP4
ARGP4
ADDRGP4 put_string
CALLV
pop
line 58
;58:    __putc(' ');
CNSTI4 32
ARGI4
ADDRGP4 __putc
CALLV
pop
line 59
;59:  }
LABELV $60
line 56
ADDRLP4 4
ADDRLP4 4
INDIRI4
CNSTI4 1
ADDI4
ASGNI4
ADDRLP4 4
INDIRI4
CNSTI4 4
LTI4 $59
line 60
;60:  __putc('\n');
CNSTI4 10
ARGI4
ADDRGP4 __putc
CALLV
pop
line 61
;61:  for (p = greeting; *p; p++) *p = *p - 'a' + 'A';
ADDRLP4 12
ADDRGP4 greeting
ASGNP4
ADDRGP4 $66
JUMPV
LABELV $63
ADDRLP4 12
INDIRP4
ADDRLP4 12
INDIRP4
INDIRI1
CVII4 1
CNSTI4 97
SUBI4
CNSTI4 65
ADDI4
CVII1 4
ASGNI1
LABELV $64
ADDRLP4 12
ADDRLP4 12
INDIRP4
CNSTI4 1
ADDP4
ASGNP4
LABELV $66
ADDRLP4 12
INDIRP4
INDIRI1
CVII4 1
CNSTI4 0
NEI4 $63
line 62
;62:  put_string(greeting);
ADDRGP4 greeting
ARGP4
ADDRGP4 put_string
CALLV
pop
line 63
;63:  __putc('\n');
CNSTI4 10
ARGI4
ADDRGP4 __putc
CALLV
pop
line 64
;64:  show("f.low", f.low);
ADDRGP4 $67
ARGP4
ADDRGP4 f
INDIRU4
CNSTU4 7
BANDU4
CVUI4 4
ARGI4
ADDRGP4 show
CALLV
pop
line 65
;65:  show("f.mid", f.mid);
ADDRGP4 $68
ARGP4
ADDRGP4 f
INDIRI4
CNSTI4 24
LSHI4
CNSTI4 27
RSHI4
ARGI4
ADDRGP4 show
CALLV
pop
line 66
;66:  show("f.high", f.high);
ADDRGP4 $69
ARGP4
ADDRGP4 f
INDIRU4
CNSTI4 8
RSHU4
CNSTU4 255
BANDU4
CVUI4 4
ARGI4
ADDRGP4 show
CALLV
pop
line 67
;67:  f.mid = 9;
ADDRLP4 28
ADDRGP4 f
ASGNP4
ADDRLP4 28
INDIRP4
ADDRLP4 28
INDIRP4
INDIRI4
CVIU4 4
CNSTU4 4294967047
BANDU4
CNSTU4 72
BORU4
ASGNU4
line 68
;68:  f.low = 7;
ADDRLP4 32
ADDRGP4 f
ASGNP4
ADDRLP4 32
INDIRP4
ADDRLP4 32
INDIRP4
INDIRU4
CNSTU4 7
BORU4
ASGNU4
line 69
;69:  show("f.all", f.low + f.mid * 10 + f.high * 1000);
ADDRGP4 $70
ARGP4
ADDRLP4 36
ADDRGP4 f
ASGNP4
ADDRLP4 40
ADDRLP4 36
INDIRP4
INDIRU4
ASGNU4
ADDRLP4 40
INDIRU4
CNSTU4 7
BANDU4
CNSTI4 10
ADDRLP4 36
INDIRP4
INDIRI4
CNSTI4 24
LSHI4
CNSTI4 27
RSHI4
MULI4
CVIU4 4
ADDU4
CNSTU4 1000
ADDRLP4 40
INDIRU4
CNSTI4 8
RSHU4
CNSTU4 255
BANDU4
MULU4
ADDU4
CVUI4 4
ARGI4
ADDRGP4 show
CALLV
pop
line 70
;70:  w.i = 0x12345678;
ADDRGP4 w
CNSTI4 305419896
ASGNI4
line 71
;71:  show("w.b0", w.b[0]);
ADDRGP4 $71
ARGP4
ADDRGP4 w
INDIRU1
CVUI4 1
ARGI4
ADDRGP4 show
CALLV
pop
line 72
;72:  show("w.s1", w.s[1]);
ADDRGP4 $72
ARGP4
ADDRGP4 w+2
INDIRI2
CVII4 2
ARGI4
ADDRGP4 show
CALLV
pop
line 73
;73:  for (i = -2; i < 8; i++) show("dense", dense(i));
ADDRLP4 4
CNSTI4 -2
ASGNI4
LABELV $74
ADDRLP4 4
INDIRI4
ARGI4
ADDRLP4 44
ADDRGP4 dense
CALLI4
ASGNI4
ADDRGP4 $78
ARGP4
ADDRLP4 44
INDIRI4
ARGI4
ADDRGP4 show
CALLV
pop
LABELV $75
ADDRLP4 4
ADDRLP4 4
INDIRI4
CNSTI4 1
ADDI4
ASGNI4
ADDRLP4 4
INDIRI4
CNSTI4 8
LTI4 $74
line 74
;74:  show("sparse", sparse(-1000) + sparse(3) * 10 + sparse(77) * 100 + sparse(4096) * 1000 +
CNSTI4 -1000
ARGI4
ADDRLP4 48
ADDRGP4 sparse
CALLI4
ASGNI4
CNSTI4 3
ARGI4
ADDRLP4 52
ADDRGP4 sparse
CALLI4
ASGNI4
CNSTI4 77
ARGI4
ADDRLP4 56
ADDRGP4 sparse
CALLI4
ASGNI4
CNSTI4 4096
ARGI4
ADDRLP4 60
ADDRGP4 sparse
CALLI4
ASGNI4
CNSTI4 100000
ARGI4
ADDRLP4 64
ADDRGP4 sparse
CALLI4
ASGNI4
CNSTI4 5
ARGI4
ADDRLP4 68
ADDRGP4 sparse
CALLI4
ASGNI4
ADDRGP4 $79
ARGP4
ADDRLP4 48
INDIRI4
CNSTI4 10
ADDRLP4 52
INDIRI4
MULI4
ADDI4
CNSTI4 100
ADDRLP4 56
INDIRI4
MULI4
ADDI4
CNSTI4 1000
ADDRLP4 60
INDIRI4
MULI4
ADDI4
CNSTI4 10000
ADDRLP4 64
INDIRI4
MULI4
ADDI4
ADDRLP4 68
INDIRI4
ADDI4
ARGI4
ADDRGP4 show
CALLV
pop
line 76
;75:                     sparse(100000) * 10000 + sparse(5));
;76:  counter();
ADDRGP4 counter
CALLI4
pop
line 77
;77:  show("counter", counter());
ADDRLP4 72
ADDRGP4 counter
CALLI4
ASGNI4
ADDRGP4 $80
ARGP4
ADDRLP4 72
INDIRI4
ARGI4
ADDRGP4 show
CALLV
pop
line 78
;78:  return 3;
CNSTI4 3
RETI4
LABELV $47
endproc main 76 8
bss
export w
align 4
LABELV w
skip 4
import __putc
lit
align 1
LABELV $80
byte 1 99
byte 1 111
byte 1 117
byte 1 110
byte 1 116
byte 1 101
byte 1 114
byte 1 0
align 1
LABELV $79
byte 1 115
byte 1 112
byte 1 97
byte 1 114
byte 1 115
byte 1 101
byte 1 0
align 1
LABELV $78
byte 1 100
byte 1 101
byte 1 110
byte 1 115
byte 1 101
byte 1 0
align 1
LABELV $72
byte 1 119
byte 1 46
byte 1 115
byte 1 49
byte 1 0
align 1
LABELV $71
byte 1 119
byte 1 46
byte 1 98
byte 1 48
byte 1 0
align 1
LABELV $70
byte 1 102
byte 1 46
byte 1 97
byte 1 108
byte 1 108
byte 1 0
align 1
LABELV $69
byte 1 102
byte 1 46
byte 1 104
byte 1 105
byte 1 103
byte 1 104
byte 1 0
align 1
LABELV $68
byte 1 102
byte 1 46
byte 1 109
byte 1 105
byte 1 100
byte 1 0
align 1
LABELV $67
byte 1 102
byte 1 46
byte 1 108
byte 1 111
byte 1 119
byte 1 0
align 1
LABELV $58
byte 1 100
byte 1 105
byte 1 102
byte 1 102
byte 1 0
align 1
LABELV $57
byte 1 109
byte 1 105
byte 1 100
byte 1 100
byte 1 108
byte 1 101
byte 1 0
align 1
LABELV $56
byte 1 116
byte 1 97
byte 1 98
byte 1 108
byte 1 101
byte 1 0
align 1
LABELV $22
byte 1 116
byte 1 104
byte 1 114
byte 1 101
byte 1 101
byte 1 0
align 1
LABELV $21
byte 1 116
byte 1 119
byte 1 111
byte 1 0
align 1
LABELV $20
byte 1 111
byte 1 110
byte 1 101
byte 1 0
align 1
LABELV $19
byte 1 122
byte 1 101
byte 1 114
byte 1 111
byte 1 0
align 1
LABELV $9
byte 1 48
byte 1 49
byte 1 50
byte 1 51
byte 1 52
byte 1 53
byte 1 54
byte 1 55
byte 1 56
byte 1 57
byte 1 97
byte 1 98
byte 1 99
byte 1 100
byte 1 101
byte 1 102
byte 1 0
