#!/usr/bin/env bash
# The Debian package as a user gets it: built with cpack from a build folder, unpacked into
# a scratch root, and checked there. The installed brask-scen checks and draws the installed
# sample from another folder and prints nothing else; the installed editor starts on it; the
# desktop entry, the file types and the manual pages are valid and name what the package
# holds; the dependencies name the Qt 6 and libjpeg runtime; only the three programs are
# installed.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

for tool in cpack dpkg-deb desktop-file-validate update-mime-database groff; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/setup.sh installs it"
done

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo liblept5; do
  [[ $depends == *"$dependency "* || $depends == *"$dependency,"* || $depends == *"$dependency" ]] ||
    fail "Depends lacks $dependency: $depends"
done

programs=$(ls "$root/usr/bin" | tr '\n' ' ')
[ "$programs" = "brask-generate brask-scen brask-scenario-editor " ] || fail "usr/bin holds: $programs"
for program in "$root"/usr/bin/*; do
  [ -x "$program" ] || fail "$program is not executable"
done

# The tool from the package, on the packaged sample, run from another folder in a session
# without a runtime folder or display: it says nothing and finds nothing.
sample=$share/brask-scenario-editor/samples/Aurelia1940.brkscen
[ -f "$sample" ] || fail "the sample is not installed at $sample"
mkdir "$work/elsewhere"
run() { (cd "$work/elsewhere" && env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"); }
output=$(run "$root/usr/bin/brask-scen" check "$sample" 2>&1) || fail "brask-scen check failed on the installed sample: $output"
[ -z "$output" ] || fail "brask-scen check printed: $output"
output=$(run "$root/usr/bin/brask-scen" render "$sample" --out map.png 2>&1) || fail "brask-scen render failed: $output"
[ -z "$output" ] && [ -s "$work/elsewhere/map.png" ] || fail "brask-scen render printed \"$output\" or wrote no picture"
version=$(run "$root/usr/bin/brask-scen" --version)
[ "$version" = "brask-scen $(dpkg-deb -f "$deb" Version)" ] || fail "brask-scen --version says \"$version\""

# The installed editor starts on the installed sample and is still running when stopped,
# and writes nothing beside its binary.
status=0
run timeout 5 env QT_QPA_PLATFORM=offscreen "$root/usr/bin/brask-scenario-editor" "$sample" >"$work/editor.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed editor ended with status $status before it was stopped: $(cat "$work/editor.log")"
programs=$(ls "$root/usr/bin" | tr '\n' ' ')
[ "$programs" = "brask-generate brask-scen brask-scenario-editor " ] || fail "after the editor ran, usr/bin holds: $programs"

desktop=$share/applications/brask-scenario-editor.desktop
output=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $output"
[ -z "$output" ] || fail "desktop-file-validate: $output"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_program" ] || fail "Exec names $exec_program, which the package does not hold"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon $icon is not installed"

# The file types, as the system's MIME database would register them.
cp -r "$share/mime" "$work/mime"
XDG_DATA_HOME=$work update-mime-database "$work/mime" 2>"$work/mime.log" || { cat "$work/mime.log" >&2; fail "update-mime-database failed"; }
[ ! -s "$work/mime.log" ] || { cat "$work/mime.log" >&2; fail "update-mime-database complained"; }
for glob in "application/x-brask-scenario:*.brkscen" "application/x-brask-mapset:*.mapset"; do
  cut -d: -f2- "$work/mime/globs2" | grep -qxF "$glob" || fail "the MIME database has no $glob"
done
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
  [ -f "$work/mime/$type.xml" ] || fail "the desktop entry handles $type, which the package does not define"
done

for page in brask-scenario-editor brask-scen; do
  file=$share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "manual page $page is not installed"
  warnings=$(zcat "$file" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
done

doc=$share/doc/brask-scenario-editor
for file in USER_GUIDE.md FORMATS.md; do
  [ -f "$doc/$file" ] || fail "$file is not installed"
done
for picture in $(grep -o '([a-z0-9-]*\.png)' "$doc/USER_GUIDE.md" | tr -d '()'); do
  [ -f "$doc/$picture" ] || fail "the user guide shows $picture, which is not installed"
done
