#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the window with a real assistive stack: Xvfb, a session bus, the accessibility
# bus with its registry, openbox, the screen reader Orca and the program with Qt's Linux
# accessibility on. Orca speaks through its own speech-dispatcher, whose one output module
# writes each utterance with the time it was spoken into a log instead of voicing it. An
# AT-SPI client dumps the window's tree, ticks "ON" and runs for RUN_SECONDS (10) while
# dbus-monitor counts the signals the program sends per second, stops and presses Tab at
# once; then runs twice more, pressing Tab every three seconds and right after Stop, among
# the start values and then among the running values. For each Tab it prints how long the
# focus change takes to reach the client and to be spoken by Orca, and what Orca said and
# the box holds. Not part of CI.
#
# Then, for the window and for the page in Chromium (scripts/accessibility-pace.py): the
# accessibility events a second while running, Orca's processor time per run, what Orca says
# while the focus is on a running value, and the error box's speech.
#
#   scripts/check-accessibility.sh [PROGRAM [PAGE_FOLDER]]
#       (default build/release/app/orbilux and build/web, the page only if built;
#       TARGETS="window page" by default, either alone to check only that)
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/release/app/orbilux}")
page=$(realpath "${2:-build/web}")
run_seconds=${RUN_SECONDS:-10}
targets=${TARGETS:-window page}
bash scripts/setup.sh accessibility
[[ -x "$program" ]] || { echo "no program at $program (make run builds it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

source scripts/xvfb-display.sh
start_xvfb 1366x768 "$work/xvfb.log"

# Orca and its speech server keep their settings, sockets and logs in the scratch folder.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/speech/modules"
chmod 700 "$XDG_RUNTIME_DIR"
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speechd.sock
# The one output module, and the sound server it would open for sound icons, plays nothing.
cat >"$work/speech/speechd.conf" <<SPEECHD
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
AudioOutputMethod "alsa"
AudioALSADevice "null"
SPEECHD
# Each utterance as one line: the time it is spoken (seconds since the epoch), the text.
cat >"$work/speech/modules/log.conf" <<LOGMODULE
GenericExecuteSynth "printf '%s %s\\\\n' \"\$(date +%s.%N)\" \'\$DATA\' >>$work/spoken.log"
AddVoice "en" "MALE1" "log"
LOGMODULE
touch "$work/spoken.log"

cat >"$work/client.py" <<'CLIENT'
import subprocess, sys, threading, time
import pyatspi
from gi.repository import GLib

run_seconds = float(sys.argv[1])
bus_address = sys.argv[2]
spoken_log = sys.argv[3]
registry = pyatspi.Registry

def spoken_since(since):
    with open(spoken_log, encoding='utf-8', errors='replace') as log:
        for line in log:
            at, _, text = line.rstrip('\n').partition(' ')
            try:
                if float(at) >= since:
                    yield float(at), text
            except ValueError:
                pass

def wait_for_speech(since, words, seconds):
    end = time.time() + seconds
    while time.time() < end:
        for at, text in spoken_since(since):
            if words in text:
                return at
        time.sleep(0.02)
    return None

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
if wait_for_speech(0, 'Orbilux', 30) is None:
    sys.exit('Orca did not speak the window within 30 s')

def press(role, name):
    find(window, role, name).queryAction().doAction(0)

# The client only notes where the focus went; the reading is Orca's.
focused = []
def on_focus(event):
    if event.detail1 == 1:
        focused.append((time.time(), event.source.name, event.source))
registry.registerEventListener(on_focus, 'object:state-changed:focused')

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

latencies = {}
def tab(what):
    focused.clear()
    sent = time.time()
    subprocess.run(['xdotool', 'key', 'Tab'], check=True)
    run_loop(60, lambda: len(focused) > 0)
    if not focused:
        print('== Tab %s: no focus change reached the client within 60 s' % what)
        return
    at, name, source = focused[0]
    said = wait_for_speech(sent, name, 60)
    shown = source.queryText().getText(0, -1)
    latency = None if said is None else said - sent
    latencies.setdefault(what, []).append(latency)
    print('== Tab %s: the focus on %r reached the client after %.3f s, Orca spoke it after %s'
          % (what, name, at - sent, 'more than 60 s' if said is None else '%.3f s' % latency))
    if said is not None:
        print('   Orca said: %s; the box holds %r' % (
            ' / '.join(text for when, text in spoken_since(said) if when < said + 0.3), shown))

press('check box', '')
run_loop(1)
# A run left alone, then Tab at once: the reader has to have kept up.
start = time.monotonic()
press('push button', 'Run')
run_loop(run_seconds)
end = time.monotonic()
press('push button', 'Stop')
tab('right after Stop')
# Runs with a Tab every three seconds: among the start values, then among the running
# values, which change under the focus.
def run_with_tabs(what):
    run_loop(1)
    began = time.monotonic()
    press('push button', 'Run')
    while time.monotonic() < began + run_seconds - 3:
        run_loop(3)
        tab(what)
    press('push button', 'Stop')
    tab('right after Stop')
run_with_tabs('while running')
find(window, 'text', 'running value X, body 1').queryComponent().grabFocus()
run_loop(60, lambda: len(focused) > 0)
run_with_tabs('on running values')
counts = {}
for at, member in list(signals):
    if start <= at < end:
        counts[member] = counts.get(member, 0) + 1
print('== signals per second on the accessibility bus while running with ON ticked (%.1f s)'
      % (end - start))
for member in sorted(counts):
    print('%-20s %8.1f' % (member, counts[member] / (end - start)))
print('%-20s %8.1f' % ('all', sum(counts.values()) / (end - start)))
print('== Orca spoke the focus of a Tab after (the slowest of each):')
for what, spoken in latencies.items():
    print('%-20s %s' % (what, 'never' if None in spoken else '%.3f s' % max(spoken)))
monitor.terminate()
CLIENT

# One session of the desktop stack: the bus, openbox, the speech server and Orca, then the
# target that $1 starts, then the client that $2 runs ($address, $orca and $work are set).
session() {
  dbus-run-session -- bash -c '
    set -euo pipefail
    work=$0 launch=$1 client=$2
    # Whatever this session starts ends with it, Orca first: a speech server gone before it
    # would make it start one of its own, and the speech server would outlive the bus.
    orca=
    end_session() {
      # Orca may not end on a polite request while a dialog is open.
      if [[ -n $orca ]]; then
        kill "$orca" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$orca" 2>/dev/null || true
        wait "$orca" 2>/dev/null || true
      fi
      kill $(jobs -p) 2>/dev/null || true
      wait || true
    }
    trap end_session EXIT
    : >"$work/spoken.log"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    sleep 1
    openbox >"$work/openbox.log" 2>&1 &
    speech-dispatcher --run-single --config-dir "$work/speech" \
      --socket-path "$XDG_RUNTIME_DIR/speechd.sock" --timeout 0 --log-dir "$work" \
      --log-level 1 >"$work/speech-dispatcher.log" 2>&1 &
    orca --replace --user-prefs "$work/orca" >"$work/orca.log" 2>&1 &
    orca=$!
    for _ in $(seq 100); do grep -q "Screen reader on" "$work/spoken.log" && break; sleep 0.1; done
    eval "$launch"
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress | tr -d " ")
    status=0
    eval "$client" || status=$?
    exit $status
  ' "$work" "$1" "$2" 2> >(grep -v "Failed to set fd limit" >&2)
}

export program run_seconds page
start_window='QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
  xdotool search --sync --name "^Orbilux$" windowactivate >/dev/null 2>&1 || true'
# The page from its own server in a headful Chromium that always builds its accessibility tree.
start_page='node web/serve.mjs "$page" 0 >"$work/serve.log" 2>&1 &
  for _ in $(seq 100); do grep -q http "$work/serve.log" && break; sleep 0.1; done
  chromium --no-sandbox --force-renderer-accessibility --no-first-run --no-default-browser-check \
    --user-data-dir="$work/chromium" --window-size=1100,700 --app="$(grep -o "http[^ ]*" "$work/serve.log" | head -1)" \
    >"$work/chromium.log" 2>&1 &'
pace='timeout 300 /usr/bin/python3 -u scripts/accessibility-pace.py'

if [[ " $targets " == *" window "* ]]; then
  echo "=== the window: $program"
  session "$start_window" 'timeout 300 /usr/bin/python3 -u "$work/client.py" "$run_seconds" "$address" "$work/spoken.log"'
  session "$start_window" "$pace orbilux \"\$run_seconds\" \"\$work/spoken.log\" \"\$orca\""
fi
if [[ " $targets " == *" page "* && -f $page/index.html ]]; then
  echo "=== the page: $page"
  session "$start_page" "$pace chrom \"\$run_seconds\" \"\$work/spoken.log\" \"\$orca\""
fi
