#!/usr/bin/env bash
# Installs every Debian package Ostrada needs to build, run and test.
# Idempotent: packages already present are skipped, and apt is only asked
# when something is missing.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config lld
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
    qt6-l10n-tools qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev
    qt6-charts-dev libqt6sql6-sqlite libqt6opengl6-dev
    qt6-webengine-dev qt6-webengine-dev-tools qt6-pdf-dev
    libssl-dev libicu-dev libbenchmark-dev libsimdjson-dev
    libkainjow-mustache-dev libxlsxwriter-dev
    # the source editor's line matching when a file is written back
    libdtl-dev
    # the source editor's colouring: PCRE2 (the library under Qt's regular
    # expressions), called directly
    libpcre2-dev
    # the report tests' independent readers: CSV and .xlsx (Debian's Python),
    # PDF (poppler's pdftotext, pdfinfo, pdftoppm)
    python3-openpyxl poppler-utils
    openssl python3 xauth xvfb
    # the demo bridge's MySQL: MariaDB's server and client programs without
    # a system service, its client library, and Qt's MySQL driver
    mariadb-server-core mariadb-client-core libmariadb-dev libqt6sql6-mysql
    # the demo bridge's PostgreSQL: the server programs (started by the
    # bridge itself, never as a system service), libpq and Qt's driver
    postgresql-15 libpq-dev libqt6sql6-psql
    # the demo bridge's catalogues in SQLite: the library under Qt's driver
    libsqlite3-dev
    # the sanitizer build and its fuzz targets (make sanitize)
    clang-14 libclang-rt-14-dev
)

# The demo bridge never runs its MariaDB server as root: where it runs as root
# (as CI does), the server runs as the `mysql` system user, made here as
# Debian's own MariaDB packages make it (mariadb-server-core does not).
if [ "$(id -u)" -eq 0 ] && ! getent passwd mysql >/dev/null; then
    useradd --system --user-group --home-dir /nonexistent --no-create-home \
        --shell /usr/sbin/nologin --comment "MariaDB Server" mysql
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# The demo bridge makes its own PostgreSQL cluster: the package is not to make
# and start a system one.
if [[ " ${missing[*]} " == *" postgresql-15 "* ]] && [ ! -e /etc/postgresql-common/createcluster.conf ]; then
    $SUDO mkdir -p /etc/postgresql-common
    echo "create_main_cluster = false" | $SUDO tee /etc/postgresql-common/createcluster.conf >/dev/null
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
