#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the window with a real assistive stack: Xvfb, a session bus, the accessibility
# bus with its registry, openbox, and the program with Qt's Linux accessibility on. An
# AT-SPI client dumps the window's tree, ticks "ON", runs for RUN_SECONDS (10) while
# dbus-monitor counts the signals the program sends per second, then stops, presses Tab
# and measures how long the focus change takes to reach the client; then once more while
# running. For every event the client does what a screen reader does first (it reads the
# object's text or name back from the program), so a flood of events makes it fall
# behind as a screen reader does. Not part of CI.
#
#   scripts/check-accessibility.sh [PROGRAM]    (default build/release/app/orbilux)
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/release/app/orbilux}")
run_seconds=${RUN_SECONDS:-10}
bash scripts/setup.sh accessibility
[[ -x "$program" ]] || { echo "no program at $program (make run builds it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY=$display

cat >"$work/client.py" <<'CLIENT'
import subprocess, sys, threading, time
import pyatspi
from gi.repository import GLib

run_seconds = float(sys.argv[1])
bus_address = sys.argv[2]
registry = pyatspi.Registry

def find_application():
    for _ in range(200):
        desktop = registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and (application.name or '').lower() == 'orbilux':
                return application
        time.sleep(0.1)
    sys.exit('the program did not appear on the accessibility bus')

def dump(node, depth=0):
    text = ''
    if 'Text' in pyatspi.listInterfaces(node):
        text = ' text=%r' % node.queryText().getText(0, -1)
    print('%s%s %r%s desc=%r' % ('  ' * depth, node.getRoleName(), node.name, text,
                                 node.description))
    for index in range(node.childCount):
        dump(node.getChildAtIndex(index), depth + 1)

def find(node, role, name):
    if node.getRoleName() == role and node.name.startswith(name):
        return node
    for index in range(node.childCount):
        found = find(node.getChildAtIndex(index), role, name)
        if found is not None:
            return found
    return None

# Every signal the program sends on the accessibility bus, counted as it is sent.
signals = []
monitor = subprocess.Popen(['dbus-monitor', '--address', bus_address, '--profile',
                            "type='signal',interface='org.a11y.atspi.Event.Object'"],
                           stdout=subprocess.PIPE, text=True)
def read_signals():
    for line in monitor.stdout:
        fields = line.split()
        if len(fields) >= 8 and fields[0] == 'sig':
            signals.append((time.monotonic(), fields[7]))
threading.Thread(target=read_signals, daemon=True).start()

application = find_application()
print('== tree')
dump(application)
window = application.getChildAtIndex(0)

def press(role, name):
    find(window, role, name).queryAction().doAction(0)

focused = []
def on_event(event):
    try:
        if event.type.startswith('object:text'):
            event.source.queryText().getText(0, -1)
        else:
            event.source.name
        if event.type == 'object:state-changed:focused' and event.detail1 == 1:
            focused.append((time.monotonic(), event.source.name))
    except Exception:
        pass
for kind in ('object:text-changed', 'object:text-caret-moved', 'object:state-changed:focused'):
    registry.registerEventListener(on_event, kind)

def run_loop(seconds, until=None):
    loop = GLib.MainLoop()
    end = time.monotonic() + seconds
    def check():
        if time.monotonic() >= end or (until is not None and until()):
            loop.quit()
            return False
        return True
    GLib.timeout_add(10, check)
    loop.run()

def tab(what):
    focused.clear()
    sent = time.monotonic()
    subprocess.run(['xdotool', 'key', 'Tab'], check=True)
    run_loop(60, lambda: len(focused) > 0)
    if focused:
        print('== Tab %s: the focus on %r reached the client after %.3f s' %
              (what, focused[0][1], focused[0][0] - sent))
    else:
        print('== Tab %s: no focus change reached the client within 60 s' % what)

press('check box', '')
run_loop(1)
start = time.monotonic()
press('push button', 'Run')
run_loop(run_seconds)
end = time.monotonic()
press('push button', 'Stop')
counts = {}
for at, member in list(signals):
    if start <= at < end:
        counts[member] = counts.get(member, 0) + 1
print('== signals per second on the accessibility bus while running with ON ticked (%.1f s)'
      % (end - start))
for member in sorted(counts):
    print('%-20s %8.1f' % (member, counts[member] / (end - start)))
print('%-20s %8.1f' % ('all', sum(counts.values()) / (end - start)))
tab('after the run')
press('push button', 'Run')
run_loop(3)
tab('while running')
press('push button', 'Stop')
monitor.terminate()
CLIENT

dbus-run-session -- bash -c '
  set -euo pipefail
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$0/bus.log" 2>&1 &
  sleep 1
  openbox >"$0/openbox.log" 2>&1 &
  sleep 0.5
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >"$0/program.log" 2>&1 &
  program=$!
  xdotool search --sync --name "^Orbilux$" windowactivate --sync >/dev/null 2>&1 || true
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d " ")
  status=0
  timeout 300 /usr/bin/python3 -u "$0/client.py" "$2" "$address" || status=$?
  kill "$program" 2>/dev/null || true
  exit $status
' "$work" "$program" "$run_seconds" 2> >(grep -v "Failed to set fd limit" >&2)
