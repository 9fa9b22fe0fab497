#!/usr/bin/env bash
# install.exe as the setup runs it, under Wine on the prefix's own registry:
# what "-i" writes and shows, that a second "-i" has nothing to write, what
# "-u" removes and what it leaves, and that any other command line does
# nothing. Nobody answers boxes here, so TONVALE_INSTALL_UNATTENDED writes
# them to the error stream, where this test reads them.
#   install_program_test.sh INSTALL_EXE ARGUMENT_RECORDER_EXE
# Runs in the prefix that scripts/windows-test.sh prepares.
set -euo pipefail
install_exe=$1
recorder_exe=$2
: "${WINEPREFIX:?run the Windows tests with scripts/windows-test.sh}"
export WINEDEBUG=-all TONVALE_INSTALL_UNATTENDED=1
unset DISPLAY WAYLAND_DISPLAY

# The program folder as the setup lays it out, with a blank in its name; the
# argument recorder stands in for the converter, which this build does not
# have yet.
name="Tonvale Install Test $$"
folder="$WINEPREFIX/drive_c/$name"
program="C:\\$name\\install.exe"
mkdir "$folder"
cp "$install_exe" "$folder/install.exe"
cp "$recorder_exe" "$folder/kestra-cli.exe"
scratch=$(mktemp -d)

# Gives the prefix's file classes back as they were before this test.
forget_classes() {
  cat >"$scratch/forget.reg" <<'REG'
Windows Registry Editor Version 5.00

[-HKEY_CLASSES_ROOT\.mp3]
[-HKEY_CLASSES_ROOT\.mp2]
[-HKEY_CLASSES_ROOT\.mp1]
[-HKEY_CLASSES_ROOT\.mpg]
[-HKEY_CLASSES_ROOT\.wav]
[-HKEY_CLASSES_ROOT\mp3file]
[-HKEY_CLASSES_ROOT\TonvaleConversion.File]
[-HKEY_LOCAL_MACHINE\Software\Company\TonvaleConversion]
REG
  wine regedit /S "Z:${scratch//\//\\}\\forget.reg" >/dev/null 2>&1 || true
}
finish() {
  forget_classes
  rm -rf "$folder" "$scratch"
}
trap finish EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Runs install.exe; its error stream goes to $scratch/said, its status to
# $status.
run_install() {
  status=0
  wine "$program" "$@" 2>"$scratch/said.raw" >/dev/null || status=$?
  tr -d '\r' <"$scratch/said.raw" >"$scratch/said"
}

expect_said() {  # what: the expected error stream on standard input
  if ! diff -u - "$scratch/said" >"$scratch/diff"; then
    fail "$1: install.exe said something else:"
    cat "$scratch/diff" >&2
  fi
}

# `wine reg query KEY /s` without CRs and blank lines, compared with standard
# input. Wine names the key itself only when it holds values.
expect_tree() {  # key
  wine reg query "$1" /s 2>/dev/null | tr -d '\r' | sed '/^$/d' >"$scratch/tree" || true
  if ! diff -u - "$scratch/tree" >"$scratch/diff"; then
    fail "reg query $1 /s shows something else:"
    cat "$scratch/diff" >&2
  fi
}

expect_no_key() {
  if wine reg query "$1" >/dev/null 2>&1; then fail "$1 exists"; fi
}

expect_key() {
  wine reg query "$1" >/dev/null 2>&1 || fail "$1 is missing"
}

confirmation='install: box installProject: Right-click context menus have now been set.  Right click on any mpeg media (i.e mp3s) or wav file and select "Convert to ....".'
handler='{1E8753D1-1CA7-4441-A754-7195EB16B253}'
command="\"C:\\$name\\kestra-cli.exe\" \"%1\""

# Any other command line: nothing shown, nothing written.
for arguments in "" "-x" "-i x" "/i"; do
  # shellcheck disable=SC2086  # each word one argument, as typed
  run_install $arguments
  [ "$status" -eq 0 ] || fail "\"$arguments\" ended with $status"
  expect_said "\"$arguments\"" </dev/null
done
expect_no_key 'HKCR\TonvaleConversion.File'

# A machine where MP3 files have a class of their own, with a verb of
# another program's, and the list key that the setup creates.
cat >"$scratch/arrange.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CLASSES_ROOT\.mp3]
@="mp3file"

[HKEY_CLASSES_ROOT\mp3file\shell\open\command]
@="player.exe \"%1\""

[HKEY_LOCAL_MACHINE\Software\Company\TonvaleConversion\Settings]
REG
wine regedit /S "Z:${scratch//\//\\}\\arrange.reg"

run_install -i
[ "$status" -eq 0 ] || fail "-i ended with $status"
expect_said "-i" <<EOF2
$confirmation
install: window Setup
EOF2

expect_tree 'HKCR\mp3file' <<EOF2
HKEY_CLASSES_ROOT\\mp3file\\shell
HKEY_CLASSES_ROOT\\mp3file\\shell\\open
HKEY_CLASSES_ROOT\\mp3file\\shell\\open\\command
    (Default)    REG_SZ    player.exe "%1"
HKEY_CLASSES_ROOT\\mp3file\\shell\\TonvaleConvert
    (Default)    REG_SZ    Convert to ....
    MultiSelectModel    REG_SZ    Document
HKEY_CLASSES_ROOT\\mp3file\\shell\\TonvaleConvert\\command
    (Default)    REG_SZ    $command
HKEY_CLASSES_ROOT\\mp3file\\ShellEx
HKEY_CLASSES_ROOT\\mp3file\\ShellEx\\ContextMenuHandlers
HKEY_CLASSES_ROOT\\mp3file\\ShellEx\\ContextMenuHandlers\\VeltroShl
    (Default)    REG_SZ    $handler
EOF2
expect_tree 'HKCR\TonvaleConversion.File' <<EOF2
HKEY_CLASSES_ROOT\\TonvaleConversion.File
    (Default)    REG_SZ    TonvaleConversion file
HKEY_CLASSES_ROOT\\TonvaleConversion.File\\shell
HKEY_CLASSES_ROOT\\TonvaleConversion.File\\shell\\TonvaleConvert
    (Default)    REG_SZ    Convert to ....
    MultiSelectModel    REG_SZ    Document
HKEY_CLASSES_ROOT\\TonvaleConversion.File\\shell\\TonvaleConvert\\command
    (Default)    REG_SZ    $command
HKEY_CLASSES_ROOT\\TonvaleConversion.File\\ShellEx
HKEY_CLASSES_ROOT\\TonvaleConversion.File\\ShellEx\\ContextMenuHandlers
HKEY_CLASSES_ROOT\\TonvaleConversion.File\\ShellEx\\ContextMenuHandlers\\VeltroShl
    (Default)    REG_SZ    $handler
EOF2
for extension in .mp1 .wav; do
  expect_tree "HKCR\\$extension" <<EOF2
HKEY_CLASSES_ROOT\\$extension
    (Default)    REG_SZ    TonvaleConversion.File
EOF2
done
expect_tree 'HKLM\Software\Company\TonvaleConversion\Settings' <<'EOF2'
HKEY_LOCAL_MACHINE\Software\Company\TonvaleConversion\Settings
    ContextMenu1    REG_SZ    mp3file
    ContextMenu2    REG_SZ    TonvaleConversion.File
EOF2

# Nothing changed: no box, the window all the same.
run_install -i
[ "$status" -eq 0 ] || fail "the second -i ended with $status"
expect_said "the second -i" <<'EOF2'
install: window Setup
EOF2

# "-u" says nothing and removes the handler keys, our verb and the list;
# the keys above them, the product's class and the other program's verb
# stay.
run_install -U
[ "$status" -eq 0 ] || fail "-U ended with $status"
expect_said "-U" </dev/null
expect_tree 'HKCR\mp3file' <<'EOF2'
HKEY_CLASSES_ROOT\mp3file\shell
HKEY_CLASSES_ROOT\mp3file\shell\open
HKEY_CLASSES_ROOT\mp3file\shell\open\command
    (Default)    REG_SZ    player.exe "%1"
HKEY_CLASSES_ROOT\mp3file\ShellEx
HKEY_CLASSES_ROOT\mp3file\ShellEx\ContextMenuHandlers
EOF2
expect_tree 'HKCR\TonvaleConversion.File' <<'EOF2'
HKEY_CLASSES_ROOT\TonvaleConversion.File
    (Default)    REG_SZ    TonvaleConversion file
HKEY_CLASSES_ROOT\TonvaleConversion.File\shell
HKEY_CLASSES_ROOT\TonvaleConversion.File\ShellEx
HKEY_CLASSES_ROOT\TonvaleConversion.File\ShellEx\ContextMenuHandlers
EOF2
expect_tree 'HKLM\Software\Company\TonvaleConversion\Settings' </dev/null
expect_key 'HKLM\Software\Company\TonvaleConversion\Settings'

if [ "$failures" -ne 0 ]; then
  echo "install_program_test: $failures check(s) failed" >&2
  exit 1
fi
echo "install_program_test: install.exe -i, -i again, -u and other command lines as expected"
