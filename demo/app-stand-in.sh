#!/usr/bin/env bash
# Stands in for the app when the tests run `make run`'s script: asks the
# vendor address it was given for the demo servers, leaves what it saw in
# $STAND_IN_DIR, then quits, crashes or waits to be stopped ($STAND_IN_MODE).
set -u
dir=$STAND_IN_DIR
echo "$$" > "$dir/app.pid"
address=${OSTRADA_VENDOR_BASE_ADDRESS#http://}
address=${address%/}
exec 3<> "/dev/tcp/${address%:*}/${address##*:}" || exit 3
printf 'GET /process/api/link/DemoServers HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n' \
    "$address" >&3
cat <&3 > "$dir/reply"
exec 3<&-
echo "${address##*:}" > "$dir/port"
case "$STAND_IN_MODE" in
quit) exit 0 ;;
crash) kill -SEGV $$ ;;
wait)
    touch "$dir/ready"
    exec sleep 600
    ;;
esac
