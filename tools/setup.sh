#!/bin/sh
# Installs what the build and the tests need, when it is missing: the Debian packages named on
# the command line (through apt-get, as root) and a French locale, under which the tests run so
# that any number conversion that follows the locale shows up as a comma.
set -e

missing=""
for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
done

need_locale=0
locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$' || need_locale=1

if [ -z "$missing" ] && [ "$need_locale" = 0 ]; then
    exit 0
fi

if [ "$(id -u)" != 0 ]; then
    echo "setup: missing:$missing$( [ $need_locale = 1 ] && echo ' fr_FR.UTF-8 locale')" >&2
    echo "setup: run 'make setup' as root, or install them by hand." >&2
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
