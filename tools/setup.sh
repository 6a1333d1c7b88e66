#!/usr/bin/env bash
# Installs the Debian packages Hub Rush needs to build, run and test.
# Idempotent: packages already installed are skipped; apt is only touched
# when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libbullet-dev librecast-dev
  libsdl2-dev libgl-dev libopengl-dev libgles-dev libegl-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libimgui-dev nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool python3
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Right after boot another apt (unattended upgrades) often holds the dpkg
# and list locks: wait for them, up to 10 minutes, instead of failing.
apt_wait=(-o DPkg::Lock::Timeout=600)

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get "${apt_wait[@]}" update -qq
"${sudo_cmd[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
