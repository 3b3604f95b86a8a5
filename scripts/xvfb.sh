# Sourced: start_xvfb starts a private Xvfb in the background and sets
# xvfb_display (":N") and xvfb_pid. Xvfb picks a free display itself and
# writes its number to a pipe, so several can start at once.
start_xvfb() {
    local fifo number
    fifo=$(mktemp -u /tmp/xvfb.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    xvfb_display=":$number"
}
