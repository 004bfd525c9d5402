#!/usr/bin/env python3
"""machine_cycles.py - measures the clock cycles of the C machine's operators on spinsim.

    python3 bench/machine_cycles.py [--build build/dev] [--tools build/toolchain/bin]
    python3 bench/machine_cycles.py --count NAME.Lst   (the listing of a whole program)

Writes a listing for machine/Kernel.Spin in which main times sequences of opcodes: it reads the
system counter (SYS.CNT), runs the sequence 32 times, reads the counter again and sends the difference on the
serial port. veltrix builds the program with the kernel, OpenSpin compiles it and spinsim runs
it (-b counts cycles as the chip does, at 80 MHz here). An operator's figure is its sequence's
time, less the other operators of the sequence, less the time of an empty block. The opcode
numbers come from the OPC lines that veltrix-as writes, so the listing follows the Encoding.
It also prints the cog longs that the machine takes (the smallest "fit" that OpenSpin accepts
in place of "fit 496", and in place of "fit $C0" for the code before the jump table) and the
hub bytes of the program beside those of its image.

With --count it runs a program's listing instead, on a copy of the kernel that counts the
opcodes it fetches (one instruction more in Fetch, 4 cycles) and ends with the cycles from the
start to the end and that count in place of main's value: the cycles per operator of a real
program, its serial output included.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

REPEAT = 32
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Operand bytes of the opcodes the sequences use, as the Encoding of machine/README.md has them.
OPERAND = {"LIT1": 1, "LIT2": 2, "LIT4": 4, "ADDRLP4": 2, "ADDRGP4": 2, "ARGI4": 2, "ASGNB": 2,
           "EQI4": 2, "LTI4": 2, "JUMPV": 2, "CALLD": 2, "RETI4": 2, "RETV": 2, "ENTER": 2}
COMPACT = {"LIT.S": 0x00, "ADDRL.S": 0x40, "ADDRF.S": 0x80, "ARG.S": 0xA0}

# (operator, sequence, what else the sequence holds). "$next" is the address after the opcode.
# Locals: ADDRL.S 4 holds the start time; 8 and 12 are free.
SEQUENCES = [
    ("LIT.S", ["LIT.S 1"], []),
    ("POP", ["LIT.S 1", "POP"], ["LIT.S"]),
    ("ADDRL.S", ["ADDRL.S 8", "POP"], ["POP"]),
    ("ADDRF.S", ["ADDRF.S 0", "POP"], ["POP"]),
    ("ARG.S", ["LIT.S 1", "ARG.S 0"], ["LIT.S"]),
    ("LIT1", ["LIT1 100", "POP"], ["POP"]),
    ("LIT2", ["LIT2 1000", "POP"], ["POP"]),
    ("LIT4", ["LIT4 100000", "POP"], ["POP"]),
    ("ADDRLP4", ["ADDRLP4 8", "POP"], ["POP"]),
    ("ADDRGP4", ["ADDRGP4 0", "POP"], ["POP"]),
    ("ARGI4", ["LIT.S 1", "ARGI4 0"], ["LIT.S"]),
    ("INDIRI4", ["ADDRL.S 8", "INDIRI4", "POP"], ["ADDRL.S", "POP"]),
    ("INDIRU2", ["ADDRL.S 8", "INDIRU2", "POP"], ["ADDRL.S", "POP"]),
    ("INDIRU1", ["ADDRL.S 8", "INDIRU1", "POP"], ["ADDRL.S", "POP"]),
    ("ASGNI4", ["ADDRL.S 8", "LIT.S 1", "ASGNI4"], ["ADDRL.S", "LIT.S"]),
    ("ASGNI2", ["ADDRL.S 8", "LIT.S 1", "ASGNI2"], ["ADDRL.S", "LIT.S"]),
    ("ASGNI1", ["ADDRL.S 8", "LIT.S 1", "ASGNI1"], ["ADDRL.S", "LIT.S"]),
    ("ASGNB 4", ["ADDRL.S 8", "ADDRL.S 12", "ASGNB 4"], ["ADDRL.S", "ADDRL.S"]),
] + [(op, ["LIT.S 13", "LIT.S 5", op, "POP"], ["LIT.S", "LIT.S", "POP"])
     for op in ["ADDI4", "SUBI4", "BANDI4", "BORI4", "BXORI4", "LSHI4", "RSHI4", "RSHU4",
                "MULI4", "DIVI4", "DIVU4", "MODI4", "MODU4"]] + [
    ("MULI4 large", ["LIT4 123456789", "LIT4 987654321", "MULI4", "POP"],
     ["LIT4", "LIT4", "POP"]),
    ("DIVU4 large", ["LIT4 4000000000", "LIT.S 7", "DIVU4", "POP"], ["LIT4", "LIT.S", "POP"]),
] + [(op, ["LIT.S 5", op, "POP"], ["LIT.S", "POP"])
     for op in ["NEGI4", "BCOMI4", "SEXT1", "SEXT2", "ZEXT1", "ZEXT2"]] + [
    ("EQI4 taken", ["LIT.S 5", "LIT.S 5", "EQI4 $next"], ["LIT.S", "LIT.S"]),
    ("EQI4 not taken", ["LIT.S 5", "LIT.S 6", "EQI4 $next"], ["LIT.S", "LIT.S"]),
    ("LTI4 taken", ["LIT.S 5", "LIT.S 6", "LTI4 $next"], ["LIT.S", "LIT.S"]),
    ("JUMPV", ["JUMPV $next"], []),
    ("CALLD+ENTER+RETV", ["CALLD f", "POP"], ["POP"]),
]


def run(args, cwd, out=None):
    """Runs a program, stopping the script with its messages when it fails."""
    result = subprocess.run(args, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True)
    if result.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (args[0], result.stdout.decode(), result.stderr.decode()))
    return result.stdout


def opcode_numbers(veltrix_as, work):
    """The opcode numbers by name, from the OPC lines of a listing that veltrix-as writes."""
    with open(os.path.join(work, "stub.asm"), "w") as f:
        f.write("export main\ncode\nproc main 0 0\nCNSTI4 0\nRETI4\nendproc main 0 0\n")
    run([veltrix_as, "-o", "stub.Lst", "stub.asm"], work)
    numbers = {}
    for line in open(os.path.join(work, "stub.Lst")):
        if line[31:36] == " OPC ":
            numbers[line[40:].strip()] = int(line[8:10], 16)
    return numbers


def listing(numbers):
    """The timing program as listing lines, and the names of its blocks in order."""
    code = []  # (label, opcode name, operand text)
    code += [(None, "CALLD", "main"), (None, "SYS.HALT", "")]
    code += [("f", "ENTER", "0"), (None, "RETV", "0"), ("out4", "ENTER", "0")]
    for shift in range(0, 32, 8):
        code += [(None, "ADDRF.S", "0"), (None, "INDIRI4", ""), (None, "LIT.S", str(shift)),
                 (None, "RSHU4", ""), (None, "SYS.PUTC", "")]
    code += [(None, "RETV", "0"), ("main", "ENTER", "24")]
    blocks = [("empty", [])] + [(name, seq) for name, seq, _ in SEQUENCES]
    label = 0
    for _, seq in blocks:
        code += [(None, "ADDRL.S", "4"), (None, "SYS.CNT", ""), (None, "ASGNI4", "")]
        for _ in range(REPEAT):
            for step in seq:
                op, _, arg = step.partition(" ")
                if arg == "$next":
                    label += 1
                    code += [(None, op, "n%d" % label), ("n%d" % label, None, None)]
                else:
                    code.append((None, op, arg))
        code += [(None, "SYS.CNT", ""), (None, "ADDRL.S", "4"), (None, "INDIRI4", ""),
                 (None, "SUBI4", ""), (None, "ARG.S", "0"), (None, "CALLD", "out4"),
                 (None, "POP", "")]
        if seq == ["LIT.S 1"]:
            code += [(None, "POP", "")] * REPEAT
    code += [(None, "LIT.S", "0"), (None, "RETI4", "24")]

    def size(op):
        return 0 if op is None else 1 + OPERAND.get(op, 0)

    address, labels = 0, {}
    for lab, op, _ in code:
        if lab:
            labels[lab] = address
        address += size(op)
    lines = ["        02                      VER     2"]
    lines += ["        %02X                      OPC     %s" % (n, name)
              for name, n in sorted(numbers.items(), key=lambda item: item[1])]
    address = 0
    for lab, op, arg in code:
        if op is None:
            continue
        if op in COMPACT:
            value = int(arg)
            data = [COMPACT[op] + (value if op == "LIT.S" else value // 4)]
        else:
            data = [numbers[op]]
            width = OPERAND.get(op, 0)
            if width:
                value = labels[arg] if arg in labels else int(arg)
                data += [(value >> (8 * i)) & 0xFF for i in range(width)]
        text = ("%-7s %-7s %s" % ((lab + ":") if lab else "", op, arg)).rstrip()
        lines.append("%04X    %-15s %s" % (address, " ".join("%02X" % b for b in data), text))
        address += len(data)
    lines += ["", "                                END"]
    return "\r\n".join(lines) + "\r\n", [name for name, _ in blocks], address


def smallest_fit(openspin, work, program, line, keep_padding):
    """The smallest n for which OpenSpin compiles program with "fit n" in place of line, with or
    without the padding that puts the jump table at $C0."""
    text = open(os.path.join(work, program), newline="").read()
    low, high = 1, 496
    while low < high:
        middle = (low + high) // 2
        with open(os.path.join(work, "fit.spin"), "w", newline="") as f:
            probe = text.replace(line, "fit     %d" % middle)
            if not keep_padding:
                probe = probe.replace("long    0[$C0-$]", "")
            f.write(probe)
        result = subprocess.run([openspin, "-q", "-o", "fit.binary", "fit.spin"], cwd=work,
                                capture_output=True)
        if result.returncode == 0:
            high = middle
        else:
            low = middle + 1
    return low


# The counting copy of the kernel: what is replaced, by what.
COUNTING = [
    ("Fetch           rdbyte  op,pc\n",
     "Fetch           rdbyte  op,pc\n                add     opCount,#1\n"),
    ("        if_z    jmp     #Idle\n",
     "        if_z    jmp     #Idle\n                mov     startCnt,cnt\n"),
    ("                mov     t3,tos\n                mov     t2,#4\n                call    #TxBytes\n",
     "                mov     t3,cnt\n                sub     t3,startCnt\n                mov     t2,#4\n"
     "                call    #TxBytes\n                mov     t3,opCount\n                mov     t2,#4\n"
     "                call    #TxBytes\n"),
    ("txTime          long    0\n",
     "txTime          long    0\nopCount         long    0\nstartCnt        long    0\n"),
]


def count(listing_file, veltrix, openspin, spinsim):
    """Runs a program's listing on the counting kernel: its cycles, opcodes and output bytes."""
    work = tempfile.mkdtemp(prefix="machine-count-")
    try:
        shutil.copy(listing_file, os.path.join(work, "counted.Lst"))
        kernel = open(os.path.join(SOURCE, "machine", "Kernel.Spin"), newline="").read()
        for old, new in COUNTING:
            if old not in kernel:
                sys.exit("the kernel has changed: no line " + repr(old))
            kernel = kernel.replace(old, new, 1)
        with open(os.path.join(work, "Kernel.Spin"), "w", newline="") as f:
            f.write(kernel)
        run([veltrix, "counted", "/SPIN", "/PROTO"], work)
        run([openspin, "-q", "-o", "counted.binary", "counted.Spin"], work)
        raw = run([spinsim, "-b", "-2000000000", "counted.binary"], work)
    finally:
        shutil.rmtree(work)
    end = raw.rfind(b"\xff\x00")
    if end < 0:
        sys.exit("the program did not end")
    cycles = struct.unpack("<I", raw[end + 2:end + 6])[0]
    opcodes = struct.unpack("<I", raw[end + 6:end + 10])[0]
    output = len(raw[:end].replace(b"\xff\xff", b"\xff"))
    print("%d opcodes in %d cycles: %.1f cycles each, %d bytes sent"
          % (opcodes, cycles, cycles / opcodes, output))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "dev"),
                        help="the build folder with veltrix and veltrix-as")
    parser.add_argument("--tools", default=os.path.join(SOURCE, "build", "toolchain", "bin"),
                        help="the folder with openspin and spinsim")
    parser.add_argument("--count", metavar="NAME.Lst",
                        help="count the opcodes and cycles of this program instead")
    options = parser.parse_args()
    veltrix = os.path.join(options.build, "veltrix")
    veltrix_as = os.path.join(options.build, "veltrix-as")
    openspin = os.path.join(options.tools, "openspin")
    spinsim = os.path.join(options.tools, "spinsim")
    if options.count:
        count(options.count, veltrix, openspin, spinsim)
        return
    work = tempfile.mkdtemp(prefix="machine-cycles-")
    try:
        text, names, image = listing(opcode_numbers(veltrix_as, work))
        with open(os.path.join(work, "cycles.Lst"), "w", newline="") as f:
            f.write(text)
        shutil.copy(os.path.join(SOURCE, "machine", "Kernel.Spin"), work)
        run([veltrix, "cycles", "/SPIN", "/PROTO"], work)
        run([openspin, "-q", "-o", "cycles.binary", "cycles.Spin"], work)
        raw = run([spinsim, "-b", "-200000000", "cycles.binary"], work)
        binary = os.path.getsize(os.path.join(work, "cycles.binary"))
        before = smallest_fit(openspin, work, "cycles.Spin", "fit     $C0", False)
        longs = smallest_fit(openspin, work, "cycles.Spin", "fit     496", True)
    finally:
        shutil.rmtree(work)
    raw = raw.replace(b"\xff\xff", b"\xff")
    times = struct.unpack("<%dI" % len(names), raw[:4 * len(names)])
    block = {name: (t - times[0]) / REPEAT for name, t in zip(names, times)}
    print("cog longs: %d of 496 with the padding before the jump table; %d before it without"
          % (longs, before))
    print("hub bytes: %d for the program, %d of them its image" % (binary, image))
    cost = {}
    print("| Operator | Cycles | Sequence |\n|---|---|---|")
    for name, seq, others in SEQUENCES:
        cost[name] = block[name] - sum(cost[o] for o in others)
        print("| `%s` | %g | `%s` |" % (name, cost[name], " ".join(seq).replace("$next", "next")))


if __name__ == "__main__":
    main()
