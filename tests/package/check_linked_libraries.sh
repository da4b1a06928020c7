#!/usr/bin/env bash
# sondara-cli paints its plots, reports and sheets with QtGui alone: it must not need
# the widget or the print library (a mine's server or a script host runs it without a
# desktop). The window, which does need them, shows the check reads what it thinks.
set -euo pipefail
cli=$1
window=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
cli_libs=$(needed "$cli")
window_libs=$(needed "$window")
echo "sondara-cli needs:"; echo "$cli_libs" | sed 's/^/  /'

# program  library-prefix  wanted (yes/no)
while read -r program library wanted; do
  case "$program" in cli) libs=$cli_libs ;; window) libs=$window_libs ;; esac
  if grep -q "^$library" <<<"$libs"; then
    [ "$wanted" = yes ] || fail "$program needs $library"
  else
    [ "$wanted" = no ] || fail "$program does not need $library"
  fi
done <<'TABLE'
cli     libQt6Widgets.so      no
cli     libQt6PrintSupport.so no
cli     libQt6Gui.so          yes
cli     libQt6Svg.so          yes
cli     libQt6SerialPort.so   yes
window  libQt6Widgets.so      yes
window  libQt6PrintSupport.so yes
TABLE
echo "ok"
