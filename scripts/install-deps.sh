#!/usr/bin/env bash
# Installs what building, running and testing TAVRIX needs on Debian 12;
# with --tests also what only the test suite runs (`make test`), so that
# `make run` does not install two desktops' compositors.
# Idempotent: packages already present are left alone, apt is only called
# when something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache clang-format
  # fuzzing: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qtquick-shapes
  libqt6svg6
  # coroutines for Qt
  qcoro-qt6-dev
  # HID (bound at run time by name)
  libhidapi-dev libhidapi-hidraw0
  # logging, TLS
  libspdlog-dev libfmt-dev libssl-dev
  # X11 platform backend
  libx11-dev libxtst-dev libxrandr-dev libxext-dev libxi-dev
  # the window as a native client of Wayland sessions
  qt6-wayland
  # fonts: the interface shows Chinese texts
  fonts-noto-cjk
  # display servers for the end-to-end tests
  xvfb xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xauth
  # a private session bus for the tray test
  dbus-daemon
  # checking the installed desktop entry
  desktop-file-utils
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the check that the translation files match their table
  python3
)

# The Wayland display backends' suites: mutter and KWin run headless
# (tests/support/headless_*), KWin read and changed through kscreen-doctor,
# which needs Qt 5's Wayland platform; KWin draws
# with Mesa's software renderer; gsettings and the touchscreen mapping schema
# for GSettings kept in a keyfile.
TEST_PACKAGES=(
  mutter kwin-wayland libkf5screen-bin qtwayland5 libgl1-mesa-dri
  libglib2.0-bin gsettings-desktop-schemas
)

if [ "${1:-}" = "--tests" ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
