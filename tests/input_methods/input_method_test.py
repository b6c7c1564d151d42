#!/usr/bin/python3
"""tarnel-phrases against the real input methods.

  fcitx5  exports phrases that are hard to carry to fcitx5's quick phrases, starts fcitx5 in a
          D-Bus session of its own with private directories, types each key through its D-Bus
          input context and checks that each commits exactly its phrase; `--install` the same
          way, with the reload asked over D-Bus of a running fcitx5.
  rime    the same through librime (the rime_candidates program) and custom_phrase.txt, which
          `--install` writes into fcitx5-rime's user directory and not over a file of the
          user's own.
  import  imports the quick-phrase files, an ibus-table database and a Rime dictionary that
          Debian ships and checks the summary's counts against a reading of their own.

Every phrase either comes back byte for byte or was reported as left out with a reason. Every
process started is ended; each step is bounded in time.
"""
import argparse
import json
import os
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

STEP_SECONDS = 60


def hard_phrases():
    """Comps and phrases that are hard to carry, as a phrase file can hold them. The comps
    begin with "x", which no quick-phrase file of fcitx5's own begins a key with: fcitx5 shows
    the phrases of every file for a key, its own first."""
    return [
        ("xbs", "C:\\new\\tmp"),
        ("xnl", "literal \\n here"),
        ("xdbl", "a\\\\b"),
        ("xend", "ends in \\"),
        ("xqq", '"quoted"'),
        ("xqi", 'say "hi", \\"'),
        ("xtr", "trailing spaces  "),
        ("xlb", "  two leading"),
        ("xhs", "#start"),
        ("xhi", "in#side # too"),
        ("xtb", "a\tb"),
        ("xtt", "tab at the end\t"),
        ("xem", "smile \U0001F600"),
        ("xzh", "\u4f60\u597d\uff0c\u4e16\u754c"),
        ("xnb", "a\u00a0b\u00a0"),
        ("xln", "\u00e9" * 499 + "\\x"),  # 1000 bytes
        ("xempty", ""),
    ]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, timeout=STEP_SECONDS, **kwargs)


def left_out(stderr):
    """The comps an import or export told as left out, with the reasons."""
    reasons = {}
    for line in stderr.decode().splitlines():
        found = re.search(r'left out "([^"]*)": (.+)$', line)
        if found:
            reasons[found.group(1)] = found.group(2)
    return reasons


def make_phrase_file(tool, root):
    """The phrase file of the hard phrases, made as a user would make it: imported from JSON,
    which carries every phrase exactly. Returns its path and the reasons of what the import
    left out (a phrase file cannot keep leading blanks)."""
    records = os.path.join(root, "hard.json")
    with open(records, "w", encoding="utf-8") as out:
        json.dump([{"comp": comp, "phrase": phrase} for comp, phrase in hard_phrases()], out,
                  ensure_ascii=False)
    phrase_file = os.path.join(root, "userdef.txt")
    imported = run([tool, "--file", phrase_file, "import", "--from", "json", records])
    return phrase_file, left_out(imported.stderr)


def check_commits(expected, reasons, commits):
    """Every phrase commits exactly, or was left out with a reason; the failures."""
    failures = []
    for comp, phrase in sorted(expected.items()):
        if comp in reasons:
            if not reasons[comp]:
                failures.append(f"{comp}: left out without a reason")
            continue
        if commits.get(comp) != phrase:
            failures.append(f"{comp}: committed {commits.get(comp)!r}, expected {phrase!r}")
    return failures


def private_environment(root):
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        env[name] = os.path.join(root, sub)
        os.makedirs(env[name], mode=0o700, exist_ok=True)
    env["XDG_DATA_DIRS"] = "/usr/share"
    env["XDG_CONFIG_DIRS"] = "/etc/xdg"
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    return env


# --- fcitx5, inside the D-Bus session -----------------------------------------------------

def drive_fcitx5(keys, results_path, install):
    """Starts fcitx5 on this session's bus, types each key and writes the commits as JSON;
    with `install` ({"command": ..., "first_key": ...}), runs the command while fcitx5 runs,
    after typing the first key."""
    import dbus
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = open(os.path.join(os.environ["HOME"], "fcitx5.log"), "wb")
    fcitx = subprocess.Popen(["fcitx5", "--disable", "all", "--enable",
                              "dbus,dbusfrontend,quickphrase,keyboard"],
                             stdout=log, stderr=subprocess.STDOUT)
    results = {"commits": {}}
    try:
        deadline = time.monotonic() + STEP_SECONDS
        while not bus.name_has_owner("org.fcitx.Fcitx5"):
            if time.monotonic() > deadline or fcitx.poll() is not None:
                raise RuntimeError("fcitx5 did not come up on the bus")
            time.sleep(0.05)
        frontend = dbus.Interface(
            bus.get_object("org.fcitx.Fcitx5", "/org/freedesktop/portal/inputmethod"),
            "org.fcitx.Fcitx.InputMethod1")
        path, _ = frontend.CreateInputContext([("program", "tarnel-test")])
        context = dbus.Interface(bus.get_object("org.fcitx.Fcitx5", path),
                                 "org.fcitx.Fcitx.InputContext1")
        committed = []
        bus.add_signal_receiver(lambda text: committed.append(str(text)), "CommitString",
                                "org.fcitx.Fcitx.InputContext1", path=path)
        context.FocusIn()
        loop = GLib.MainContext.default()

        def press(keysym, state=0):
            for release in (False, True):
                context.ProcessKeyEvent(dbus.UInt32(keysym), dbus.UInt32(0), dbus.UInt32(state),
                                        release, dbus.UInt32(0))

        def commit_of(key):
            committed.clear()
            press(0x60, 1 << 6)  # Super+grave opens quick phrase
            for character in key:
                press(ord(character))
            press(0x20)  # space takes the first candidate, the key's own
            wait_until = time.monotonic() + 3
            while not committed and time.monotonic() < wait_until:
                loop.iteration(False)
                time.sleep(0.01)
            press(0xFF1B)  # Escape closes what is left open
            return committed[0] if committed else None

        if install:
            # Quick phrase reads its files when first used: one key typed before the install
            # makes the phrases typed after it a proof of the reload the install asks for.
            results["before_install"] = commit_of(install["first_key"])
            installed = run(install["command"])
            results["install"] = {"status": installed.returncode,
                                  "out": installed.stdout.decode(),
                                  "err": installed.stderr.decode()}
        for key in keys:
            commit = commit_of(key)
            if commit is not None:
                results["commits"][key] = commit
    finally:
        fcitx.send_signal(signal.SIGTERM)
        try:
            fcitx.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fcitx.kill()
            fcitx.wait()
        log.close()
    with open(results_path, "w") as out:
        json.dump(results, out)


def fcitx5_commits(root, env, keys, install=None):
    results_path = os.path.join(root, "results.json")
    # A group of its own, so that a session that hangs is ended with everything it started:
    # the bus, this driver and fcitx5.
    session = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, __file__, "fcitx5-session", results_path,
         json.dumps(keys), json.dumps(install)],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
    try:
        _, errors = session.communicate(timeout=4 * STEP_SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(session.pid, signal.SIGKILL)
        _, errors = session.communicate()
    if session.returncode != 0 or not os.path.exists(results_path):
        sys.stderr.write(errors.decode(errors="replace"))
        log = os.path.join(env["HOME"], "fcitx5.log")
        if os.path.exists(log):
            sys.stderr.write(open(log, errors="replace").read()[-4000:])
        raise RuntimeError("the fcitx5 session failed")
    with open(results_path) as results:
        return json.load(results)


def quick_phrase_directory(env):
    return os.path.join(env["XDG_DATA_HOME"], "fcitx5", "data", "quickphrase.d")


def test_fcitx5(tool, root):
    env = private_environment(root)
    phrase_file, reasons = make_phrase_file(tool, root)
    directory = quick_phrase_directory(env)
    os.makedirs(directory)
    exported = run([tool, "--file", phrase_file, "export", "--to", "fcitx5",
                    os.path.join(directory, "exported.mb")], env=env)
    reasons.update(left_out(exported.stderr))
    expected = dict(hard_phrases())
    results = fcitx5_commits(root, env, sorted(expected))
    failures = check_commits(expected, reasons, results["commits"])
    if set(reasons) != {"xempty", "xlb"}:
        failures.append(f"left out other than the empty and the leading blanks: {reasons}")
    return failures


def test_fcitx5_install(tool, root):
    env = private_environment(root)
    phrase_file, reasons = make_phrase_file(tool, root)
    # A file of the user's own in the directory stays as it is.
    directory = quick_phrase_directory(env)
    os.makedirs(directory)
    own = os.path.join(directory, "mine.mb")
    with open(own, "w") as out:
        out.write("mykey my phrase\n")
    command = [tool, "--file", phrase_file, "export", "--to", "fcitx5", "--install"]
    expected = dict(hard_phrases())
    results = fcitx5_commits(root, env, sorted(expected) + ["mykey"],
                             install={"command": command, "first_key": "mykey"})
    install = results.get("install", {})
    failures = []
    if results.get("before_install") != "my phrase":
        failures.append("the user's own quick phrase did not commit before the install")
    if "fcitx5 reloaded" not in install.get("out", ""):
        failures.append(f"install did not tell of the reload: {install}")
    reasons.update(left_out(install.get("err", "").encode()))
    failures += check_commits(expected, reasons, results["commits"])
    if results["commits"].get("mykey") != "my phrase":
        failures.append("the user's own quick phrases were lost")
    return failures


# --- Rime -------------------------------------------------------------------------------

def test_rime(tool, root, candidates, shared):
    """--install into fcitx5-rime's user directory, then each code typed through librime;
    ibus-rime's directory holds a custom_phrase.txt of the user's own, which stays."""
    env = private_environment(root)
    phrase_file, reasons = make_phrase_file(tool, root)
    user = os.path.join(env["XDG_DATA_HOME"], "fcitx5", "rime")
    os.makedirs(user)
    own = os.path.join(env["XDG_CONFIG_HOME"], "ibus", "rime", "custom_phrase.txt")
    os.makedirs(os.path.dirname(own))
    with open(own, "w") as out:
        out.write("my phrase\tmine\n")
    installed = run([tool, "--file", phrase_file, "export", "--to", "rime", "--install"], env=env)
    failures = []
    if open(own).read() != "my phrase\tmine\n" or "left as it is" not in installed.stderr.decode():
        failures.append(f"the user's own custom_phrase.txt was not left alone: {installed}")
    if "Deploy" not in installed.stdout.decode():
        failures.append(f"install did not say how to deploy: {installed.stdout.decode()}")
    reasons.update(left_out(installed.stderr))
    expected = dict(hard_phrases())
    keys = sorted(expected)
    shown = run([candidates, shared, user] + keys, env=env)
    if shown.returncode != 0:
        return failures + [f"rime_candidates failed: {shown.stderr.decode()}"]
    commits = {}
    for key, line in zip(keys, shown.stdout.decode().splitlines()):
        if line != "-":
            commits[key] = bytes.fromhex(line).decode()
    failures += check_commits(expected, reasons, commits)
    if set(reasons) != {"xempty", "xlb", "xhs", "xtb", "xtt"}:
        failures.append("left out other than the empty, the leading blanks, the tab and the '#' "
                        f"phrases: {reasons}")
    return failures


# --- import of Debian's data ---------------------------------------------------------------

RIME_DICTIONARY = "/usr/share/rime-data/luna_pinyin.dict.yaml"
COMP = re.compile(r"[a-z\-][a-z.\-]{0,19}\Z")


def model_summary(records):
    """added, further phrases and left out for `records` (comp, phrase or None) into an empty
    file, by the rules a user reads in the documentation."""
    added, further, refused = 0, 0, 0
    taken = set()
    for comp, phrase in records:
        keepable = (phrase is not None and len(phrase.encode()) <= 1000
                    and not re.match(r"[ \t]", phrase) and not re.search("[\r\n\x1a\x00]", phrase))
        if comp is None or not COMP.match(comp) or not keepable:
            refused += 1
        elif comp in taken:
            further += 1
        else:
            taken.add(comp)
            added += 1
    return added, further, refused


def fcitx5_records(path):
    """(key, phrase) of each line of a quick-phrase file, as fcitx5's documentation has it."""
    records = []
    for line in open(path, "rb").read().decode().split("\n"):
        line = line.strip(" \t\r\n\v\f")
        if not line:
            continue
        parts = re.split(r"[ \t\n\v\f\r]+", line, maxsplit=1)
        if len(parts) < 2:
            records.append((parts[0], None))
            continue
        written = parts[1]
        quoted = len(written) >= 2 and written[0] == written[-1] == '"'
        if quoted:
            written = written[1:-1]
        escapes = {"\\\\": "\\", "\\n": "\n"}
        if quoted:
            escapes['\\"'] = '"'
        phrase, at = "", 0
        while at < len(written):
            if written[at] != "\\":
                phrase += written[at]
                at += 1
            elif written[at:at + 2] in escapes:
                phrase += escapes[written[at:at + 2]]
                at += 2
            else:
                phrase = None
                break
        records.append((parts[0], phrase))
    return records


def rime_dictionary_entries(path):
    """(code, phrase) of each entry of a Rime dictionary: the YAML header up to "..." and the
    lines of "#" passed over, then text, tab, code and maybe a weight on each line."""
    lines = open(path, encoding="utf-8").read().split("\n")
    entries = []
    for line in lines[lines.index("...") + 1:]:
        line = line.rstrip("\r")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        entries.append((fields[1], fields[0]) if len(fields) > 1 else (None, None))
    return entries


def rime_joined_records(path):
    """The entries as --join-syllables takes them: a code's syllables without the spaces."""
    return [(code.replace(" ", "") if code is not None else None, phrase)
            for code, phrase in rime_dictionary_entries(path)]


def summary_line(out):
    return [line for line in out.decode().splitlines() if line.startswith("userdef.txt: ")][-1]


def expected_summary(added, further, refused):
    summary = f"userdef.txt: {added} added, 0 replaced, 0 conflicts"
    if further:
        summary += f", {further} further phrase{'s' if further != 1 else ''} for a comp"
    if refused:
        summary += f", {refused} left out"
    return summary + ("; saved" if added else "; nothing to change")


def test_import(tool, root):
    failures = []
    quick_phrases = "/usr/share/fcitx5/data/quickphrase.d"
    inputs = [("fcitx5", os.path.join(quick_phrases, name), fcitx5_records, [])
              for name in ("emoji.mb", "latex.mb", "emoji-eac.mb")]
    inputs.append(("rime", RIME_DICTIONARY, rime_joined_records, ["--join-syllables"]))
    # ibus-table keeps its tables in SQLite; the phrases in their order, as a spreadsheet.
    database = "/usr/share/ibus-table/tables/cangjie5.db"
    tsv = os.path.join(root, "cangjie5.tsv")
    connection = sqlite3.connect(f"file:{database}?mode=ro", uri=True)
    rows = list(connection.execute("SELECT tabkeys, phrase FROM phrases ORDER BY id"))
    connection.close()
    with open(tsv, "w") as out:
        for keys, phrase in rows:
            out.write(f"{keys}\t{phrase}\n")
    inputs.append(("tsv", tsv, lambda _: rows, []))
    for format_name, path, read_records, options in inputs:
        target = os.path.join(root, "userdef.txt")
        if os.path.exists(target):
            os.remove(target)
        result = run([tool, "--file", "userdef.txt", "import", "--from", format_name, path]
                     + options, cwd=root)
        added, further, refused = model_summary(read_records(path))
        expected = expected_summary(added, further, refused)
        status = 1 if further or refused else 0
        got = summary_line(result.stdout)
        if got != expected or result.returncode != status:
            failures.append(f"{path}: {got!r} (status {result.returncode}), expected "
                            f"{expected!r} (status {status})")
        if format_name == "rime":
            joined = sum(1 for code, _ in rime_dictionary_entries(path) if code and " " in code)
            told = f"{path}: {joined} codes of syllables taken without the spaces between them"
            if told not in result.stdout.decode().splitlines():
                failures.append(f"{path}: the joined codes were not told as {told!r}")
    return failures


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "fcitx5-session":
        drive_fcitx5(json.loads(sys.argv[3]), sys.argv[2], json.loads(sys.argv[4]))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["fcitx5", "fcitx5-install", "rime", "import"])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--rime-candidates")
    parser.add_argument("--rime-shared")
    arguments = parser.parse_args()
    arguments.tool = os.path.abspath(arguments.tool)
    with tempfile.TemporaryDirectory(prefix="tarnel-im-") as root:
        if arguments.mode == "fcitx5":
            failures = test_fcitx5(arguments.tool, root)
        elif arguments.mode == "fcitx5-install":
            failures = test_fcitx5_install(arguments.tool, root)
        elif arguments.mode == "rime":
            failures = test_rime(arguments.tool, root, arguments.rime_candidates,
                                 arguments.rime_shared)
        else:
            failures = test_import(arguments.tool, root)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
