"""Reads the editor's window through AT-SPI, as a screen reader does.

Starts a virtual X server and a D-Bus session of its own, in which the accessibility bus and its
registry are started on demand, then a copy of the editor on a phrase file of its own; finds the
list and the boxes in the accessibility tree, presses Down and waits for the list to tell the new
selection, then opens the Find window and finds its box. Every wait is bounded, and every process
started here is ended on every path.

Argument: the editor's executable.
"""

import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

# Three entries to read, then a million more after them, which a screen reader must be able to
# reach without the editor making a row for each. The third holds text enough for its encoding
# to be clear, so that no message waits at start.
FIRST_ENTRIES = ("ab = first\r\nnh = \u4f60\u597d\r\n"
                 "xyz = \u5317\u4eac\u5e02\u6d77\u6dc0\u533a\u4e2d\u5173\u6751\u5927\u8857\r\n"
                 ).encode("utf-8")
MORE_ENTRIES = 1_000_000
APPLICATION_NAME = "Tarnel Demo App"
WAIT_SECONDS = 20
DOWN_KEYSYM = 0xFF54
F_KEYSYM = 0x66
CONTROL_MASK = 1 << 2


def more_comp(index):
    """The index'th comp after "xyz", in sorted order: "xz" and five letters."""
    letters = []
    for _ in range(5):
        index, letter = divmod(index, 26)
        letters.append(chr(ord("a") + letter))
    return "xz" + "".join(reversed(letters))


def phrase_file():
    more = "".join(f"{more_comp(index)} = more\r\n" for index in range(MORE_ENTRIES))
    return FIRST_ENTRIES + more.encode("ascii")


class Failure(Exception):
    pass


def read_line(stream, what):
    """The first line a starting server writes, waited for no longer than WAIT_SECONDS."""
    ready, _, _ = select.select([stream], [], [], WAIT_SECONDS)
    line = stream.readline().strip() if ready else ""
    if not line:
        raise Failure(f"{what} did not start")
    return line


def accepts_clients(server, number):
    """Whether the server that took display `number` is still running and answers on it."""
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline and server.poll() is None:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
            try:
                client.connect(f"/tmp/.X11-unix/X{number}")
                return True
            except OSError:
                time.sleep(0.1)
    return False


def start_x_server():
    """A virtual X server on a free display. Servers that other programs start at the same
    moment may take the display it chose, and it ends; another try picks another display."""
    for _ in range(3):
        # -noreset: the server would otherwise reset each time its last client leaves (the
        # services started before the editor connect and leave), and on a loaded machine the
        # editor may connect in the middle of such a reset and be refused.
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset"], stdout=subprocess.PIPE,
                                  text=True)
        try:
            number = read_line(server.stdout, "Xvfb")
        except Failure:
            end_process(server)
            raise
        if accepts_clients(server, number):
            return server, ":" + number
        end_process(server)
    raise Failure("Xvfb found no display of its own")


def start_session_bus(display):
    """The session bus in a process group of its own, which the services it starts share; the
    registry among them presses keys on `display`."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, start_new_session=True,
                           env=dict(os.environ, DISPLAY=display))
    return bus, read_line(bus.stdout, "dbus-daemon")


def end_process_group(leader):
    """Ends the bus and the services it started, which keep its process group."""
    try:
        os.killpg(leader.pid, signal.SIGTERM)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            leader.poll()
            os.killpg(leader.pid, 0)
            time.sleep(0.1)
        os.killpg(leader.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    leader.wait()


def end_process(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def check(condition, message):
    if not condition:
        raise Failure(message)


def descendants(node, depth=0):
    """Every object below `node`, but not the rows of a table, which may be a million."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE and depth < 12:
            yield from descendants(child, depth + 1)


def find_application():
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == APPLICATION_NAME:
                if any(node.getRole() == pyatspi.ROLE_TABLE for node in descendants(application)):
                    return application
        time.sleep(0.2)
    raise Failure("the editor did not appear on the accessibility bus with its list")


def check_table(table_object):
    table = table_object.queryTable()
    check(table.nColumns == 2, f"the table has {table.nColumns} columns")
    check(table.nRows == 3 + MORE_ENTRIES, f"the table has {table.nRows} rows")
    headers = [table.getColumnHeader(column).name for column in range(2)]
    check(headers == ["comp", "phrase"], f"the column headers are {headers}")
    cells = [table.getAccessibleAt(1, column) for column in range(2)]
    texts = [cell.name for cell in cells]
    check(texts == ["nh", "\u4f60\u597d"], f"row 1 holds {texts}")
    last = table.getAccessibleAt(table.nRows - 1, 0).name
    check(last == more_comp(MORE_ENTRIES - 1), f"the last row's comp is {last!r}")
    row = cells[0].parent
    check(row.getRole() == pyatspi.ROLE_TABLE_ROW, f"a cell's parent is a {row.getRoleName()}")
    check(row.name == "nh, \u4f60\u597d", f"row 1 is read as {row.name!r}")
    first = table.getAccessibleAt(0, 0).getState()
    check(first.contains(pyatspi.STATE_FOCUSED), "the first row's cell is not the current one")
    check(table.nSelectedRows == 0, "a row is selected at start")


def text_box_names(application):
    return sorted(node.name for node in descendants(application)
                  if node.getRole() == pyatspi.ROLE_TEXT)


def check_boxes(application):
    texts = text_box_names(application)
    check(texts == ["comp", "phrase"], f"the text boxes are named {texts}")
    read = [node.getRoleName() for node in descendants(application) if node.name == "="]
    check(read == [], f"the \"=\" is read as {read}")


def wait_for_selection_after_down(table_object):
    """Presses Down in the list and waits until a row tells that it became selected."""
    selected = []

    def on_selected(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_TABLE_ROW:
            selected.append(event.source.name)
            pyatspi.Registry.stop()

    def press_down():
        pyatspi.Registry.generateKeyboardEvent(DOWN_KEYSYM, None, pyatspi.KEY_SYM)
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_selected, "object:state-changed:selected")
    GLib.timeout_add(300, press_down)
    GLib.timeout_add_seconds(WAIT_SECONDS, give_up)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_selected, "object:state-changed:selected")
    check(selected == ["nh, \u4f60\u597d"], f"after Down the rows told {selected}")
    table = table_object.queryTable()
    check(list(table.getSelectedRows()) == [1], "row 1 is not the selected row after Down")


def check_find_box(application):
    """Opens the Find window with Ctrl+F and waits for its box to appear under its name."""
    pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(F_KEYSYM, None, pyatspi.KEY_SYM)
    pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)
    deadline = time.monotonic() + WAIT_SECONDS
    texts = []
    while time.monotonic() < deadline:
        texts = text_box_names(application)
        if len(texts) == 3:
            break
        time.sleep(0.2)
    check(texts == ["Find what", "comp", "phrase"], f"with Find open the text boxes are {texts}")


def read_editor(directory):
    # A copy beside its own phrase file, so that the build tree's file stays untouched.
    executable = os.path.join(directory, "tarnel-demo")
    shutil.copy(sys.argv[1], executable)
    with open(os.path.join(directory, "userdef.txt"), "wb") as phrases:
        phrases.write(phrase_file())
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="C.UTF-8")
    editor = subprocess.Popen([executable], env=environment)
    try:
        application = find_application()
        table_object = next(node for node in descendants(application)
                            if node.getRole() == pyatspi.ROLE_TABLE)
        check_table(table_object)
        check_boxes(application)
        wait_for_selection_after_down(table_object)
        check_find_box(application)
        check(editor.poll() is None, "the editor ended on its own")
    finally:
        end_process(editor)


def main():
    directory = tempfile.mkdtemp(prefix="tarnel-accessibility-")
    started = []
    try:
        x_server, display = start_x_server()
        started.append(lambda: end_process(x_server))
        bus, address = start_session_bus(display)
        started.append(lambda: end_process_group(bus))
        # The accessibility library finds the buses through these when it is first imported.
        os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address)
        os.environ.pop("WAYLAND_DISPLAY", None)
        global pyatspi, GLib
        import pyatspi
        from gi.repository import GLib
        read_editor(directory)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        for end in reversed(started):
            end()
        shutil.rmtree(directory, ignore_errors=True)
    print("the list is a table to assistive technology, and the boxes carry their names")
    return 0


if __name__ == "__main__":
    sys.exit(main())
