#!/usr/bin/env bash
# The setup program as an administrator runs it unattended, under Wine:
# "/S" installs the programs under Program Files, hooks "Convert to ...."
# into the file classes (install.exe -i) and registers its uninstaller;
# the uninstaller, run with "/S", leaves no file of ours and the classes
# and the machine's software keys exactly as they were before the setup.
#   check-setup.sh SETUP_EXE
# Runs in the prefix that scripts/windows-test.sh prepares.
set -euo pipefail
setup_exe=$1
: "${WINEPREFIX:?run the Windows tests with scripts/windows-test.sh}"
export WINEDEBUG=-all

folder="$WINEPREFIX/drive_c/Program Files/Tonvale Converter"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TonvaleConverter'
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# What a setup of ours can touch in the machine's software keys: all the
# file classes, the company's and the product's keys and the list of
# installed programs, as reg.exe exports them (UTF-16 text, one section per
# key). The uninstall must give back exactly this. Wine fills in keys of
# its own (network cards, say) whenever it likes; those stay out. One
# export: listing keys with "reg query /s" takes Wine several times as long.
registry_state() {  # file
  wine reg export 'HKLM\Software' "Z:${scratch//\//\\}\\export.reg" /y >/dev/null 2>&1 ||
    fail "the registry could not be exported"
  iconv -f UTF-16LE -t UTF-8 "$scratch/export.reg" | tr -d '\r' |
    awk '
      /^\[/ { keep = $0 ~ /^\[HKEY_LOCAL_MACHINE\\Software\\(Classes|Company|TonvaleConversion|Microsoft\\Windows\\CurrentVersion\\Uninstall)(\\|\])/ }
      keep' >"$1"
}

# A value's data, or nothing; "" names the key's default value.
value_of() {  # key value
  if [ -z "$2" ]; then
    { wine reg query "$1" /ve 2>/dev/null || true; } | tr -d '\r' |
      sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'
  else
    { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
      sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
  fi
}

# A program that NSIS starts again from a copy (the uninstaller does, so
# that it can delete itself) ends before the work is done; the work is done
# once the given test holds.
wait_until() {  # seconds, test...
  local seconds=$1
  shift
  for ((tick = 0; tick < seconds * 10; tick++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
folder_gone() { [ ! -e "$folder" ]; }

# The other tests of this Wine prefix run install.exe, whose -u leaves the
# company's key behind, empty; the setup starts where a machine that never
# had the product does.
wine reg delete 'HKLM\Software\Company' /f >/dev/null 2>&1 || true
# The extensions install.exe gave the product's own file class, where they
# had none, keep it after -u; the setup's uninstaller takes them back, as it
# should on a machine where only the setup installed the product.
for extension in .mp3 .mp2 .mp1 .mpg .wav .flac .aiff .aif .aifc .caf .w64 .rf64 .ogg .oga .opus; do
  if [ "$(value_of "HKLM\\Software\\Classes\\$extension" '')" = TonvaleConversion.File ]; then
    wine reg delete "HKLM\\Software\\Classes\\$extension" /f >/dev/null 2>&1 || true
  fi
done
registry_state "$scratch/before"

status=0
wine "$setup_exe" /S || status=$?
[ "$status" -eq 0 ] || fail "the silent setup ended with $status"

# The programs and the uninstaller, and nothing else, in the folder.
(cd "$folder" && ls -1) >"$scratch/files" 2>/dev/null || fail "$folder is missing"
expected_files=$'install.exe\nuninstall.exe'
[ -f "$(dirname "$setup_exe")/programs/kestra-cli.exe" ] &&
  expected_files=$'install.exe\nkestra-cli.exe\nuninstall.exe'
[ "$(cat "$scratch/files")" = "$expected_files" ] ||
  fail "the program folder holds: $(tr '\n' ' ' <"$scratch/files")"

# install.exe -i ran: every extension has a class with the handler and the
# verb, and the list names the classes.
handler='{1E8753D1-1CA7-4441-A754-7195EB16B253}'
command='"C:\Program Files\Tonvale Converter\kestra-cli.exe" "%1"'
for extension in .mp3 .mp2 .mp1 .mpg .wav; do
  class=$(value_of "HKCR\\$extension" '')
  if [ -z "$class" ]; then
    fail "$extension has no file class"
    continue
  fi
  [ "$(value_of "HKCR\\$class\\ShellEx\\ContextMenuHandlers\\VeltroShl" '')" = "$handler" ] ||
    fail "$class ($extension) does not carry the handler"
  [ "$(value_of "HKCR\\$class\\shell\\TonvaleConvert\\command" '')" = "$command" ] ||
    fail "$class ($extension) does not carry the verb"
done
[ -n "$(value_of 'HKLM\Software\Company\TonvaleConversion\Settings' ContextMenu1)" ] ||
  fail "the list of hooked classes is empty"

# The uninstaller is where Windows looks for it.
[ "$(value_of "$uninstall_key" DisplayName)" = "Tonvale Converter" ] ||
  fail "the uninstaller is not registered"
[ "$(value_of "$uninstall_key" UninstallString)" = '"C:\Program Files\Tonvale Converter\uninstall.exe"' ] ||
  fail "the uninstaller's command is $(value_of "$uninstall_key" UninstallString)"

status=0
wine "$folder/uninstall.exe" /S || status=$?
[ "$status" -eq 0 ] || fail "the silent uninstall ended with $status"
wait_until 60 folder_gone || fail "the program folder is still there: $(ls -A "$folder" | tr '\n' ' ')"

registry_state "$scratch/after"
if ! diff -u "$scratch/before" "$scratch/after" >"$scratch/diff"; then
  fail "the registry is not as it was before the setup:"
  head -40 "$scratch/diff" >&2
fi

if [ "$failures" -ne 0 ]; then
  echo "setup_program_test: $failures check(s) failed" >&2
  exit 1
fi
echo "setup_program_test: silent setup and silent uninstall left nothing behind"
