#!/usr/bin/env bash
# Compares the options of `kestra-cli --help` with those the manual page
# documents: every option either shows must be in the other.
set -euo pipefail
program=${1:?usage: check-manual-page.sh KESTRA_CLI MANUAL_PAGE}
page=${2:?usage: check-manual-page.sh KESTRA_CLI MANUAL_PAGE}

# Option names: -x and --long-name words at the start of a help line, and in
# the .TP headings of the page's OPTIONS (troff writes a dash as \-).
from_help=$("$program" --help | grep -E '^ +-' | grep -oE '(^|[ ,])--?[a-z][a-z-]*' |
  tr -d ' ,' | sort -u)
from_page=$(awk '/^\.SH/ { options = ($2 == "OPTIONS") } options && /^\.TP/ { getline; print }' "$page" | sed 's/\\-/-/g' |
  grep -oE '(^|[ ,"])--?[a-z][a-z-]*' | tr -d ' ,"' | sort -u)

if [ "$from_help" != "$from_page" ]; then
  echo "kestra-cli --help and $page list different options:" >&2
  diff <(echo "$from_help") <(echo "$from_page") | sed 's/^</  only in --help:/; s/^>/  only in the page:/' >&2 || true
  exit 1
fi
echo "both list: $(echo $from_help)"
