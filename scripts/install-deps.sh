#!/usr/bin/env bash
# Installs what the build, the app and the tests need on a Debian 12 machine.
# Idempotent: apt runs only when a package is missing, npm only when a lock file is newer than its install.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  g++ cmake ninja-build pkg-config git
  libfmt-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libicu-dev libasio-dev
  libcurl4-openssl-dev libzip-dev libbrotli-dev
  libwebkit2gtk-4.1-dev
  googletest libgtest-dev libgmock-dev libcpp-httplib-dev openssl zip
  clang-16 libclang-rt-16-dev clang-format-14 clang-tidy-16
  xvfb xauth webkit2gtk-driver fonts-dejavu-core
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# A machine that already has a newer Node.js outside apt keeps it.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# npm packages: every package.json with a lock file, outside node_modules.
while IFS= read -r lock; do
  dir="$(dirname "$lock")"
  stamp="$dir/node_modules/.install-stamp"
  if [[ ! -f "$stamp" || "$lock" -nt "$stamp" || "$dir/package.json" -nt "$stamp" ]]; then
    echo "install-deps: npm ci in ${dir#$root/}"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    touch "$stamp"
  fi
done < <(find "$root" -name package-lock.json -not -path '*/node_modules/*' -not -path "$root/build/*" | sort)
