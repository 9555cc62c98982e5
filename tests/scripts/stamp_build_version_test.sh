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
grep -q '"isDebugBuild": false' "$BUILD_VERSION_FILE" || { echo "a plain stamp must write isDebugBuild false, as shipped"; exit 1; }
"$root/scripts/stamp-build-version" --debug >/dev/null
grep -q "\"buildVersion\": \"$today.2\"" "$BUILD_VERSION_FILE" || { echo "the same day must count up"; exit 1; }
grep -q '"isDebugBuild": true' "$BUILD_VERSION_FILE" || { echo "--debug must set isDebugBuild"; exit 1; }
"$root/scripts/stamp-build-version" --release >/dev/null
grep -q '"isDebugBuild": false' "$BUILD_VERSION_FILE" || { echo "--release must clear isDebugBuild"; exit 1; }
if "$root/scripts/stamp-build-version" --bogus >/dev/null 2>&1; then echo "an unknown flag must fail"; exit 1; fi
echo "stamp-build-version: ok"
