#!/usr/bin/env bash
# The build-version step: a counter per day, reset on a new day.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export BUILD_VERSION_FILE="$tmp/BuildVersionSettings.json"
today=$(date +%d.%m.%Y | tr -d .)
printf '{"isDebugBuild": true, "buildVersion": "01011999.4", "lastBuildDate": "01011999", "todayBuildsCounter": 4}\n' > "$BUILD_VERSION_FILE"
"$root/scripts/stamp-build-version" >/dev/null
grep -q "\"buildVersion\": \"$today.1\"" "$BUILD_VERSION_FILE" || { echo "a new day must restart the counter"; cat "$BUILD_VERSION_FILE"; exit 1; }
"$root/scripts/stamp-build-version" --release >/dev/null
grep -q "\"buildVersion\": \"$today.2\"" "$BUILD_VERSION_FILE" || { echo "the same day must count up"; exit 1; }
grep -q '"isDebugBuild": false' "$BUILD_VERSION_FILE" || { echo "--release must clear isDebugBuild"; exit 1; }
echo "stamp-build-version: ok"
