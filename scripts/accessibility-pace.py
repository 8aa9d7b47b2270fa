# SPDX-License-Identifier: MIT
# An AT-SPI client of scripts/check-accessibility.sh: what a screen reader costs and hears of
# a run, for the window or the page in Chromium alike. It ticks "ON", runs for RUN_SECONDS
# while a listener counts the accessibility events the target sends and Orca's processor time
# is read before and after; runs again with the focus on the first running value and counts
# what Orca says meanwhile; then makes Run refuse a start value and prints the error box's
# speech.
#   python3 accessibility-pace.py TARGET_NAME RUN_SECONDS SPOKEN_LOG ORCA_PID
import os, subprocess, sys, time
import pyatspi
from gi.repository import GLib

target, run_seconds, spoken_log, orca_pid = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
registry = pyatspi.Registry
ticks_per_second = os.sysconf('SC_CLK_TCK')

def spoken_since(since):
    with open(spoken_log, encoding='utf-8', errors='replace') as log:
        for line in log:
            at, _, text = line.rstrip('\n').partition(' ')
            try:
                if float(at) >= since:
                    yield float(at), text
            except ValueError:
                pass

def orca_seconds():
    with open('/proc/%s/stat' % orca_pid) as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks_per_second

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

def find(node, roles, name, enabled=False):
    try:
        if node.getRoleName() in roles and (node.name or '').startswith(name) and (
                not enabled or node.getState().contains(pyatspi.STATE_ENABLED)):
            return node
        for index in range(node.childCount):
            found = find(node.getChildAtIndex(index), roles, name, enabled)
            if found is not None:
                return found
    except Exception:
        pass
    return None

def find_target():
    for _ in range(300):
        desktop = registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and target in (application.name or '').lower():
                run = find(application, ('push button', 'button'), 'Run', enabled=True)
                if run is not None:
                    return application
        run_loop(0.2)
    sys.exit('%s did not show an enabled Run on the accessibility bus' % target)

events = []
def on_event(event):
    try:
        if target in (event.host_application.name or '').lower():
            events.append(time.monotonic())
    except Exception:
        events.append(time.monotonic())
registry.registerEventListener(on_event, 'object')

application = find_target()
# In a browser, the page's document alone: its own bars have entries and alerts too.
application = find(application, ('document web',), '') or application
run_loop(3)  # Orca reads the first focus
press = lambda name: find(application, ('push button', 'button'), name, enabled=True).queryAction().doAction(0)

find(application, ('check box',), '').queryAction().doAction(0)
run_loop(1)

def timed_run(what, focus=None):
    events.clear()
    before, started = orca_seconds(), time.monotonic()
    press('Run')
    if focus is not None:
        # After Run, which a browser's click may have focused and the run moves on to Stop.
        run_loop(0.5)
        find(application, ('entry', 'text'), focus).queryComponent().grabFocus()
        run_loop(1)
    start, said_from = time.monotonic(), time.time()
    run_loop(max(run_seconds - (start - started), 1))
    end = time.monotonic()
    press('Stop')
    run_loop(2)
    count = sum(1 for at in events if start <= at < end)
    print('== %s: %.1f accessibility events a second while running with ON ticked (%.1f s);'
          ' Orca used %.2f s of processor time for the run and the 2 s after it'
          % (what, count / (end - start), end - start, orca_seconds() - before))
    return said_from, end

timed_run('focus on Stop')
said_from, ended = timed_run('focus on the first running value', 'running value X, body 1')
utterances = [(at, text) for at, text in spoken_since(said_from) if at < ended]
print('== Orca said %d utterances during that run, the first ten: %s'
      % (len(utterances), ' / '.join(text for _, text in utterances[:10])))

# A start value Run refuses, typed as a user types it.
find(application, ('entry', 'text'), '').queryComponent().grabFocus()
run_loop(1)
subprocess.run(['xdotool', 'key', 'ctrl+a'], check=True)
subprocess.run(['xdotool', 'type', 'abc'], check=True)
run_loop(1)
said_from = time.time()
press('Run')
run_loop(4)
dialog = find(application, ('alert', 'dialog'), '')
print('== the error box (%s %r), as Orca said it: %s'
      % (dialog and dialog.getRoleName(), dialog and dialog.name,
         ' / '.join(text for _, text in spoken_since(said_from))))
