#!/usr/bin/env bash
# A vault written by the Linux build opens in the Windows build (under Wine)
# with the same password and salt, and one written under Wine opens on Linux;
# another password is refused by both. Each side writes into its own pair of
# folders; the other reads them through the file system (Wine's Z: drive).
# Usage: vault_exchange.sh <linux vault_exchange> <windows vault_exchange.exe>
set -euo pipefail
linux=$1
windows=$2
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/rvb-exchange.XXXXXX")
trap 'rm -rf "$dir"' EXIT

password=$'p\xc3\xa4ssw\xc3\xb6rd \xe2\x9c\x93'
token=$(head -c 48 /dev/urandom | od -An -tx1 | tr -d ' \n')
every_byte=$(for i in $(seq 0 255); do printf %02x "$i"; done)
entries=("token=$token" "empty=" "bytes=$every_byte")
keys=(token empty bytes missing)
expected=$(printf '%s\n' "${entries[@]}" "missing absent")

on_linux() { "$linux" "$@"; }
on_windows() {
  local mode=$1 local_dir=$2 roaming_dir=$3; shift 3
  "$here/../../cmake/wine-run" "$windows" "$mode" "$(winepath -w "$local_dir" | tr -d '\r')" \
    "$(winepath -w "$roaming_dir" | tr -d '\r')" "$@"
}

failures=0
check() {
  local what=$1 got=$2 want=$3
  if [ "$got" = "$want" ]; then
    echo "ok: $what"
  else
    echo "FAILED: $what"; echo "  expected: $want"; echo "  got:      $got"
    failures=$((failures + 1))
  fi
}

exchange() {
  local writer=$1 reader=$2 folder=$dir/$1-to-$2
  mkdir -p "$folder"
  printf %s "$password" | "on_$writer" write "$folder/local" "$folder/roaming" auth "${entries[@]}"
  check "$writer wrote a 32-byte salt" "$(stat -c %s "$folder/local/stronghold-salt.txt")" 32
  check "$writer wrote a vault file" "$(head -c 5 "$folder/roaming/ravelbloom-auth.stronghold")" PARTI
  local got
  got=$(printf %s "$password" | "on_$reader" read "$folder/local" "$folder/roaming" auth "${keys[@]}") || true
  check "$reader reads what $writer wrote" "$got" "$expected"
  # Last, since a refused vault is set aside.
  got=$(printf %s "another password" | "on_$reader" read "$folder/local" "$folder/roaming" auth "${keys[@]}" 2>&1) &&
    got="opened: $got"
  check "$reader refuses another password" "$(printf %s "$got" | tr -d '\r')" \
    "vault_exchange: Your saved session could not be opened. Please sign in again."
}

exchange linux windows
exchange windows linux
[ "$failures" -eq 0 ] || { echo "vault exchange: $failures check(s) failed"; exit 1; }
echo "vault exchange: Linux and Windows builds open each other's vaults"
