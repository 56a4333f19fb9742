#!/usr/bin/env bash
# `cmake --install BUILD --component server` puts the server, its man page and its systemd unit
# where a distribution would; the unit starts the installed program on loopback.
set -euo pipefail
build=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
DESTDIR="$work" cmake --install "$build" --prefix /usr --component server >/dev/null
(cd "$work" && find . -type f | sort) > "$work/files"
for f in ./usr/bin/zandoro-server ./usr/share/man/man8/zandoro-server.8.gz ./usr/lib/systemd/system/zandoro-server.service; do
  grep -qxF "$f" "$work/files" || { echo "missing: $f"; cat "$work/files"; exit 1; }
done
[ -x "$work/usr/bin/zandoro-server" ]
unit="$work/usr/lib/systemd/system/zandoro-server.service"
grep -qE '^ExecStart=/usr/bin/zandoro-server --listen 127\.0\.0\.1:8420 --db /var/lib/zandoro-server/zandoro\.sqlite$' "$unit"
grep -qx 'DynamicUser=yes' "$unit"
grep -qx 'StateDirectory=zandoro-server' "$unit"
page=$(MANWIDTH=200 man -l "$work/usr/share/man/man8/zandoro-server.8.gz" 2>/dev/null)
grep -q '^ZANDORO-SERVER(8)' <<<"$page"
for word in --listen --db --origin --max-body --verify-seconds --threads --ticket-secret-file /api/tickets /api/runs /api/top /api/rank /api/health; do
  grep -q -- "$word" <<<"$page" || { echo "the man page does not mention $word"; exit 1; }
done
# The unit names the program where this install put it.
DESTDIR="$work/opt" cmake --install "$build" --prefix /opt/zandoro --component server >/dev/null
grep -q '^ExecStart=/opt/zandoro/bin/zandoro-server ' "$work/opt/opt/zandoro/lib/systemd/system/zandoro-server.service"
# The game's own install leaves the server out.
DESTDIR="$work/game" cmake --install "$build" --prefix /usr >/dev/null
[ ! -e "$work/game/usr/bin/zandoro-server" ] || { echo "the game's install holds the server"; exit 1; }
echo ok
