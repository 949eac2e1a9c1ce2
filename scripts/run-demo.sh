#!/usr/bin/env bash
# `make run`: starts the demo bridge on 127.0.0.1, then the app with its vendor
# address pointed at the bridge for this run only, so that the demo-server
# import finds a bridge to log in to. The bridge stops when the app ends,
# however it ends (quit, crash, Ctrl-C, this script being killed).
#
#   scripts/run-demo.sh [build folder] [app options...]
#
# OSTRADA_DEMO_PORT  the bridge's port (default 12345, the app's default bridge
#                    port, so that an imported demo bridge stays valid from run
#                    to run; when it is taken, any free port). 0: any free port.
# OSTRADA_APP, OSTRADA_DEMO_BRIDGE  the programs to start (default: the build's).
set -uo pipefail

build=${1:-build}
shift || true
app=${OSTRADA_APP:-$build/ostrada}
bridge=${OSTRADA_DEMO_BRIDGE:-$build/ostrada-demobridge}
preferred=${OSTRADA_DEMO_PORT:-12345}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'EOF'
No display found (DISPLAY and WAYLAND_DISPLAY are not set): Ostrada needs one.
Run it from a desktop session, or anyway with a virtual display:
    xvfb-run make run
or without any window on screen:
    QT_QPA_PLATFORM=offscreen make run
EOF
    exit 2
fi

workdir=$(mktemp -d "${TMPDIR:-/tmp}/ostrada-run.XXXXXX") || exit 1
bridge_pid=""
app_pid=""

stop() {
    trap - EXIT INT TERM HUP
    for pid in $app_pid $bridge_pid; do
        kill -TERM "$pid" 2>/dev/null
    done
    for pid in $app_pid $bridge_pid; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$workdir"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Starts the bridge on port $1 and waits until it listens: true with $port
# set, false when it ended (or had not begun to listen after 30 s) first.
start_bridge() {
    rm -f "$workdir/port"
    "$bridge" --port "$1" --port-file "$workdir/port" --exit-with-parent &
    bridge_pid=$!
    local rounds=600
    while [ ! -s "$workdir/port" ]; do
        rounds=$((rounds - 1))
        if [ "$rounds" -le 0 ] || ! kill -0 "$bridge_pid" 2>/dev/null; then
            kill -TERM "$bridge_pid" 2>/dev/null
            wait "$bridge_pid" 2>/dev/null
            bridge_pid=""
            return 1
        fi
        sleep 0.05
    done
    port=$(cat "$workdir/port")
}

if ! start_bridge "$preferred"; then
    if [ "$preferred" = 0 ] || ! start_bridge 0; then
        echo "The demo bridge did not start." >&2
        exit 1
    fi
    echo "Port $preferred was taken: an imported demo bridge must be edited to port $port." >&2
fi

echo "Starting Ostrada; the demo-server import adds the demo bridge at 127.0.0.1:$port."
OSTRADA_VENDOR_BASE_ADDRESS="http://127.0.0.1:$port/" "$app" "$@" &
app_pid=$!
wait "$app_pid"
status=$?
app_pid=""
exit "$status"
