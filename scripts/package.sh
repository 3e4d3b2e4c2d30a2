#!/usr/bin/env bash
# Builds the Debian package in build/ (or $VENTARO_BUILD_DIR), checks its
# desktop entry and AppStream metadata, and lists what it installs.
# --install-check (CI) then installs it with apt, checks the installed layout,
# has the service do its jobs under a system manager in a throwaway root, and
# removes it again; it needs root or passwordless sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

install_check=no
case "${1:-}" in
  --install-check) install_check=yes ;;
  "") ;;
  *) echo "usage: $0 [--install-check]" >&2; exit 2 ;;
esac

# polkitd, iproute2, adduser: the service's jobs are checked in a throwaway
# root made from this machine's, with polkit's daemon, loopback brought up and
# the package's dependencies there.
scripts/install-deps.sh dpkg-dev file desktop-file-utils appstream polkitd iproute2 adduser
scripts/build.sh
build_dir=${VENTARO_BUILD_DIR:-build}

# One package in the folder, so that ventaro_*.deb names this build's.
rm -f "$build_dir"/ventaro_*.deb
(cd "$build_dir" && cpack -G DEB)
debs=("$build_dir"/ventaro_*.deb)
deb=$(realpath "${debs[0]}")
desktop_entries=(packaging/desktop/*.desktop)
app_id=$(basename "${desktop_entries[0]}" .desktop)

# Checked as shipped, since the metadata is configured by the build.
staged=$(mktemp -d)
trap 'rm -rf "$staged"' EXIT
dpkg-deb -x "$deb" "$staged"
desktop-file-validate "$staged/usr/share/applications/$app_id.desktop"
# --no-net: the maker's web site need not answer from the build machine.
appstreamcli validate-tree --no-net "$staged"
echo "$deb:"
dpkg-deb -c "$deb"

[ "$install_check" = yes ] || exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "install check: skipped, it needs root or passwordless sudo"
    exit 0
  fi
  sudo_cmd=(sudo -n)
fi
case "$(dpkg-query -W -f='${db:Status-Abbrev}' ventaro 2>/dev/null)" in
  "" | un*) ;;
  *) echo "install check: skipped, this machine has a ventaro package of its own"; exit 0 ;;
esac

installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}
found=$(installed_packages)
account=ventaro
account_found=$(getent passwd "$account" || true)
# Whatever happens, the machine is left as found: without the package, and
# without what apt brought in for it or the account its postinst made.
remove_package() {
  "${sudo_cmd[@]}" apt-get remove -y -q ventaro
  # postrm keeps dpkg's record until a purge; nothing else is left to purge.
  "${sudo_cmd[@]}" dpkg --purge ventaro
  # A purge keeps the service's account, as Debian does.
  [ -n "$account_found" ] || ! getent passwd "$account" >/dev/null ||
    "${sudo_cmd[@]}" deluser --system --quiet "$account"
  local brought
  brought=$(comm -13 <(echo "$found") <(installed_packages))
  [ -z "$brought" ] || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -q $brought
}
trap 'rm -rf "$staged"; remove_package' EXIT
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$deb"

failures=0
fail() { echo "install check: $*" >&2; failures=$((failures + 1)); }

installed=$(dpkg -L ventaro)
for f in /usr/bin/ventaro /usr/lib/ventaro/Ventaro /usr/lib/ventaro/manuale.pdf \
  /usr/lib/ventaro/service/Ventaro_Service \
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
  /usr/share/icons/hicolor/scalable/apps/ventaro.svg /usr/lib/udev/rules.d/70-ventaro-pellago.rules \
  /usr/share/polkit-1/rules.d/example.norvane.ventaro.power-off.rules \
  /usr/share/polkit-1/actions/example.norvane.ventaro.service-admin.policy \
  /usr/lib/ventaro/service/ventaro_service_admin \
  /usr/share/doc/ventaro/README.md /usr/share/doc/ventaro/copyright \
  /usr/lib/systemd/system/Ventaro_TempMonitor.service; do
  grep -qxF "$f" <<<"$installed" || fail "the package does not list $f"
  [ -e "$f" ] || fail "$f is missing"
done
# The monitor finds the service manager beside itself, through the link too.
[ "$(readlink -f /usr/bin/ventaro)" = /usr/lib/ventaro/Ventaro ] ||
  fail "/usr/bin/ventaro does not lead to /usr/lib/ventaro/Ventaro"
for program in /usr/bin/ventaro /usr/lib/ventaro/service/Ventaro_Service \
  /usr/lib/ventaro/service/ventaro_service_admin; do
  [ -x "$program" ] || fail "$program is not executable"
  missing=$(ldd "$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program lacks libraries: $missing"
done

# The service: its own system account and group without a login, its unit
# running the installed monitor as that account, and left disabled.
IFS=: read -r _ _ uid gid _ home shell < <(getent passwd "$account") ||
  fail "there is no account $account"
if [ "${uid:-0}" -le 0 ] || [ "${uid:-0}" -ge 1000 ]; then fail "$account is not a system account"; fi
[ "$(getent group "$account" | cut -d: -f3)" = "${gid:-}" ] || fail "$account has no group of its own"
[ "${home:-}" = "/var/lib/$account" ] || fail "$account's home is ${home:-none}, not /var/lib/$account"
case "${shell:-}" in */nologin | */false) ;; *) fail "$account may log in (${shell:-no shell})" ;; esac
unit=/usr/lib/systemd/system/Ventaro_TempMonitor.service
for line in 'ExecStart=:"/usr/lib/ventaro/Ventaro"' "User=$account" "Group=$account" \
  "StateDirectory=$account"; do
  grep -qxF "$line" "$unit" || fail "$unit lacks $line"
done
# pkexec finds the admin program's own action by the path it runs.
policy=/usr/share/polkit-1/actions/example.norvane.ventaro.service-admin.policy
grep -qF '"org.freedesktop.policykit.exec.path">/usr/lib/ventaro/service/ventaro_service_admin<' \
  "$policy" || fail "$policy does not name the installed admin program"
! ls /etc/systemd/system/*.wants/Ventaro_TempMonitor.service >/dev/null 2>&1 ||
  fail "the package enabled the service"

[ "$failures" -eq 0 ] || exit 1
echo "install check: the package installs its programs, desktop entry, metadata, icon, udev and polkit rules, documents, the service's disabled unit and account"

# The service's jobs under a real system manager, booted in a throwaway root
# made from this machine's, where the package is installed afresh.
"${sudo_cmd[@]}" env VENTARO_DEB="$deb" ctest --test-dir "$build_dir" --no-tests=error \
  -R '^tst_ServiceInThrowawayRoot$' --output-on-failure
