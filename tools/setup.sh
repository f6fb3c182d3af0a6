#!/bin/sh
# Installs what a make goal needs, when it is missing: the Debian packages named on the command
# line (through apt-get, as root) and, with --french-locale, a French locale, under which the
# tests run so that any number conversion that follows the locale shows up as a comma.
#
#     sh tools/setup.sh [--french-locale] PACKAGE...
set -e

need_locale=0
if [ "$1" = --french-locale ]; then
    shift
    locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$' || need_locale=1
fi

# Installed, or installed with triggers still to run (another package's, or its own waiting on
# one): dpkg has unpacked and configured it either way, and installing it again would only run
# the triggers. A package of several architectures counts when any of them is installed.
installed() {
    dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null |
        grep -qxE 'installed|triggers-pending|triggers-awaited'
}

missing=""
for pkg in "$@"; do
    installed "$pkg" || missing="$missing $pkg"
done

if [ -z "$missing" ] && [ "$need_locale" = 0 ]; then
    exit 0
fi

if [ "$(id -u)" != 0 ]; then
    [ -n "$missing" ] && echo "setup: missing packages (apt-get install$missing)" >&2
    [ "$need_locale" = 1 ] &&
        echo "setup: missing the fr_FR.UTF-8 locale (localedef -i fr_FR -f UTF-8 fr_FR.UTF-8)" >&2
    echo "setup: run the same make goal as root, or install them by hand." >&2
    exit 1
fi

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || true
    apt-get install -y -q $missing
fi
if [ "$need_locale" = 1 ]; then
    localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
fi
