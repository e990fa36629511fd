# Run inside gdb by scripts/order-functions.sh: a one-shot breakpoint on the entry of every function
# of the program and of the window module; the ones hit, in the order first hit, are written one a
# line as "program NAME" or "module NAME" to the file named by SHELF_ORDER_HITS.
import os
import subprocess

import gdb

out_path = os.environ["SHELF_ORDER_HITS"]
program = os.path.realpath(gdb.current_progspace().filename)
module = os.path.join(os.path.dirname(program), "shelfcrew-window.so")


def functions(path):
    """Entry offset -> symbol names, from the file's symbol table."""
    names = {}
    nm = subprocess.run(["nm", "--defined-only", path], capture_output=True, text=True, check=True)
    for line in nm.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            names.setdefault(int(fields[0], 16), []).append(fields[2])
    return names


def load_base(path):
    for line in gdb.execute("info proc mappings", to_string=True).splitlines():
        fields = line.split()
        if len(fields) >= 5 and fields[-1] == path and int(fields[3], 16) == 0:
            return int(fields[0], 16)
    raise gdb.GdbError("no mapping of " + path)


objects = []  # (tag, base, names)


def arm(tag, path):
    base, names = load_base(path), functions(path)
    objects.append((tag, base, names))
    for offset in names:
        gdb.execute("tbreak *%#x" % (base + offset), to_string=True)


def on_new_objfile(event):
    if os.path.realpath(event.new_objfile.filename) == module and len(objects) == 1:
        arm("module", module)


gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("handle all nostop noprint pass")
gdb.execute("starti", to_string=True)
arm("program", program)
gdb.events.new_objfile.connect(on_new_objfile)
# Thousands of breakpoints: not lifted and set again at every stop.
gdb.execute("set breakpoint always-inserted on")

hits = []
while True:
    try:
        gdb.execute("continue", to_string=True)
        pc = int(gdb.parse_and_eval("$pc"))
    except gdb.error:
        break
    if not gdb.selected_inferior().pid:
        break
    for tag, base, names in objects:
        if pc - base in names:
            hits.extend("%s %s" % (tag, n) for n in names[pc - base])
            break

with open(out_path, "w") as f:
    f.write("".join(h + "\n" for h in hits))
