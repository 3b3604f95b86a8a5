#!/usr/bin/env python3
"""Counts the window-server requests of one document against the bare
counterpart's, from a wineserver debug log of bench_document_time.

    server_requests.py LOG

The user-interface thread is the one that creates the bare window
(class QuorvinBareWindow). The last document runs from the scan window's
creation to the last bare window's (its waits for the scan and the user
included); the bare counterpart from there until its windows are
destroyed. Each part is also counted until its top-level window is shown.
"""
import collections
import re
import sys

REQUEST = re.compile(r"([0-9a-f]{4}): ([a-z_]+)\( (.*)")
REPLY = re.compile(r"([0-9a-f]{4}): ([a-z_]+)\(\) = (.*)")
SHOW_WINDOW = 0x40


def requests_of_ui_thread(lines):
    thread = next(l[:4] for l in lines if "create_window(" in l and "QuorvinBareWindow" in l)
    found = []
    for line in lines:
        if match := REQUEST.match(line):
            if match.group(1) == thread:
                found.append([match.group(2), match.group(3), ""])
        elif (match := REPLY.match(line)) and match.group(1) == thread and found:
            found[-1][2] = match.group(3)
    return found


def shown_at(requests, start, end):
    """Index of the request that shows the window created at `start`."""
    top = re.search(r"handle=([0-9a-f]+)", requests[start][2]).group(1)
    for i in range(start, end):
        name, arguments, _ = requests[i]
        if name == "set_window_pos" and "handle=%s," % top in arguments:
            if int(re.search(r"swp_flags=([0-9a-f]+)", arguments).group(1), 16) & SHOW_WINDOW:
                return i
    return end


def destroyed_by(requests, start, end):
    """Index after the last request that destroys a window made from `start`."""
    made, last = set(), start
    for i in range(start, end):
        name, arguments, reply = requests[i]
        if name == "create_window" and (handle := re.search(r"handle=([0-9a-f]+)", reply)):
            made.add(handle.group(1))
        elif name == "destroy_window" and (handle := re.search(r"handle=([0-9a-f]+)", arguments)):
            if handle.group(1) in made:
                last = i + 1
    return last


def main():
    lines = open(sys.argv[1], errors="replace").read().splitlines()
    requests = requests_of_ui_thread(lines)
    bare = [i for i, (name, arguments, _) in enumerate(requests)
            if name == "create_window" and "QuorvinBareWindow" in arguments]
    if len(bare) < 2:
        sys.exit("server_requests: the log holds fewer than two documents")
    library = next(i for i in range(bare[-2], bare[-1])
                   if requests[i][0] == "create_window" and "TkWindow" in requests[i][1])
    parts = {
        "library": (library, shown_at(requests, library, bare[-1]), bare[-1]),
        "bare": (bare[-1], shown_at(requests, bare[-1], len(requests)),
                 destroyed_by(requests, bare[-1], len(requests))),
    }
    counts = {side: (collections.Counter(r[0] for r in requests[a:b]),
                     collections.Counter(r[0] for r in requests[a:c]))
              for side, (a, b, c) in parts.items()}
    print("%-34s %10s %10s" % ("window-server requests, one document", "library", "bare"))
    print("%-34s %10d %10d" % ("  until the window is shown", sum(counts["library"][0].values()),
                                sum(counts["bare"][0].values())))
    print("%-34s %10d %10d" % ("  whole document", sum(counts["library"][1].values()),
                                sum(counts["bare"][1].values())))
    print("by request, whole document:")
    for name, count in counts["library"][1].most_common(20):
        print("  %-32s %10d %10d" % (name, count, counts["bare"][1][name]))


if __name__ == "__main__":
    main()
