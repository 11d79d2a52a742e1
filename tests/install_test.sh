#!/usr/bin/env bash
# Installs the build folder given into a temporary prefix, checks the desktop entry, icon
# and AppStream file there, and starts the installed game headless away from the source
# and build trees: it must find its scenes, art and sounds under its own prefix.
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
share="$prefix/usr/share"
game="$prefix/usr/bin/pedalworks"
fail() { echo "install test: $*" >&2; exit 1; }

[ -x "$game" ] || fail "no $game"
for f in pedalworks/Scene1.json pedalworks/kit/exit_dialog.json pedalworks/sprites/menu/manifest.json \
         pedalworks/sounds/music.txt icons/hicolor/scalable/apps/org.pedalworks.game.svg; do
  [ -f "$share/$f" ] || fail "no $share/$f"
done
desktop-file-validate "$share/applications/org.pedalworks.game.desktop"
metainfo="$share/metainfo/org.pedalworks.game.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null
# The store listing's description in every language of po/, paragraph for paragraph.
paragraphs=$(grep -c '<p>' "$metainfo")
for po in "$(dirname "$0")"/../po/*.po; do
  lang=$(basename "$po" .po)
  [ "$(grep -c "<p xml:lang=\"$lang\">" "$metainfo")" = "$paragraphs" ] ||
    fail "the description lacks some of its $paragraphs paragraphs in $lang"
done

cd "$prefix"
printf 'until scene Scene1\nfind rateus\nquit\n' >commands
answers=$(env -u PEDALWORKS_SCENES "$game" --headless --data-dir "$prefix/data" --script commands)
grep -q '"sprite":"btn_rate"\|"sprite": "btn_rate"' <<<"$answers" || fail "menu not found: $answers"
# --scenes and PEDALWORKS_SCENES still point elsewhere: here, at nothing.
set +e
"$game" --headless --seconds 0 --data-dir "$prefix/data" --scenes "$prefix/none" 2>err
[ $? -eq 2 ] && grep -q "$prefix/none" err || fail "--scenes was not used: $(cat err)"
PEDALWORKS_SCENES="$prefix/elsewhere" "$game" --headless --seconds 0 --data-dir "$prefix/data" 2>err
[ $? -eq 2 ] && grep -q "$prefix/elsewhere" err || fail "PEDALWORKS_SCENES was not used: $(cat err)"
exit 0
