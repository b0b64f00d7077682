"""Waits until the accessible tree of one process shows every wanted object, as a screen reader sees it.

Usage: atspi_find.py PID ROLE:NAME [ROLE:NAME ...]; ROLE is AT-SPI's role name ("heading", "text").
Exits 0 once all are there, 1 when the time runs out (and prints what the tree held).
"""
import sys
import time

import pyatspi

# Qt 6.8's bridge (Debian 13) names the push button's role "button", where Qt 6.4's says "push button": the
# same role (ROLE_PUSH_BUTTON), known here by the older name.
ROLE_NAMES = {'button': 'push button'}


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for index in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(index), depth + 1)
        except Exception:  # an object that went away while the tree was read
            pass


def tree(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or app.get_process_id() != pid:
                continue
            for node in walk(app):
                try:
                    role = node.getRoleName()
                    yield ROLE_NAMES.get(role, role), node.name
                except Exception:
                    pass
        except Exception:
            pass


def main():
    pid = int(sys.argv[1])
    wanted = {tuple(arg.split(':', 1)) for arg in sys.argv[2:]}
    deadline = time.monotonic() + 30
    seen = set()
    while time.monotonic() < deadline:
        seen = set(tree(pid))
        if wanted <= seen:
            return 0
        time.sleep(0.2)
    print('missing:', sorted(wanted - seen), 'seen:', sorted(seen))
    return 1


sys.exit(main())
