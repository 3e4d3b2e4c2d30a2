#!/bin/sh
# Boots a system-mode systemd in a throwaway root: its own mount, PID and
# network namespaces, the machine's / seen through an overlay whose writes all
# land in a tmpfs, so that the manager's boot-time cleanup and everything the
# services write vanish with it. Prints "root <pid>", the manager's PID as the
# machine sees it, once it is about to start; killing that PID ends all of it.
# The login manager is masked: a power-off asked of logind must never find a
# real one.
#
# The manager sees control groups of its own only, named after the marker: at
# its start it takes every process of its root group into its init.scope, and
# it makes its groups where it finds them, which must never be among the
# machine's processes nor another throwaway root's services.
#
# usage: throwaway-root.sh <marker>           (a name unique to this run)
#        throwaway-root.sh <marker> cleanup   (once it ended: its groups go)
# Exits 77 where the namespaces, the groups or the mounts are refused.
set -eu

marker=$1
# The mounted control group hierarchies: /sys/fs/cgroup itself when it is
# the unified one alone, otherwise each folder in it that is one.
hierarchies() {
    for hierarchy in /sys/fs/cgroup /sys/fs/cgroup/*; do
        [ -L "$hierarchy" ] || [ ! -e "$hierarchy/cgroup.procs" ] || echo "$hierarchy"
    done
}

if [ "${2:-}" = cleanup ]; then
    for hierarchy in $(hierarchies); do
        [ ! -d "$hierarchy/$marker" ] || find "$hierarchy/$marker" -depth -type d -exec rmdir {} +
    done
    exit 0
fi
if [ "${2:-}" != inside ]; then
    unshare --mount --pid --net --fork --propagation private true 2>/dev/null || exit 77
    # --kill-child: the manager and all below it die with unshare, which in
    # turn dies with the test (its parent-death signal).
    exec unshare --mount --pid --net --fork --propagation private --kill-child=KILL \
        sh "$0" "$marker" inside
fi

# Before the fresh /proc: the machine's one still names this shell's own PID.
read -r machine_pid _ </proc/self/stat
for hierarchy in $(hierarchies); do
    group=$hierarchy/$marker
    mkdir -p "$group" || exit 77
    # A new cpuset group has no processors until it is given some.
    for cpuset in cpuset.cpus cpuset.mems; do
        [ ! -e "$group/$cpuset" ] || cat "$hierarchy/$cpuset" >"$group/$cpuset"
    done
    echo 0 >"$group/cgroup.procs" || exit 77
done

scratch=/mnt
mount -t tmpfs -o mode=0755 ventaro-scratch "$scratch" || exit 77
mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
root=$scratch/root
mount -t overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" ventaro-root "$root" ||
    exit 77

mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount -o remount,bind,ro "$root/sys" 2>/dev/null || true
if [ -e /sys/fs/cgroup/cgroup.procs ]; then
    mount --bind "/sys/fs/cgroup/$marker" "$root/sys/fs/cgroup"
else
    mount -t tmpfs -o mode=0755 ventaro-cgroup "$root/sys/fs/cgroup"
    for hierarchy in $(hierarchies); do
        mkdir "$root$hierarchy"
        mount --bind "$hierarchy/$marker" "$root$hierarchy"
    done
fi
mount -t tmpfs -o mode=0755 ventaro-dev "$root/dev"
for node in null zero full random urandom tty; do
    touch "$root/dev/$node"
    mount --bind "/dev/$node" "$root/dev/$node"
done
mkdir "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
ln -s pts/ptmx "$root/dev/ptmx"
mount -t tmpfs -o mode=1777 ventaro-shm "$root/dev/shm"
mount -t tmpfs -o mode=0755 ventaro-run "$root/run"
mount -t tmpfs -o mode=1777 ventaro-tmp "$root/tmp"

ln -sf /dev/null "$root/etc/systemd/system/systemd-logind.service"
ln -sf /dev/null "$root/etc/systemd/system/dbus-org.freedesktop.login1.service"

: >"$root/$marker"
cd "$root"
mkdir .old
pivot_root . .old
# Only inside the overlay may a manager boot: its cleanup empties /tmp.
if [ ! -e "/$marker" ] || [ -e "/.old/$marker" ]; then
    echo "throwaway-root: the new root is not the overlay; not booting" >&2
    exit 1
fi
umount -l /.old
rmdir /.old
ip link set lo up

echo "root $machine_pid"
# Its own control group namespace: the groups above are the root it sees.
exec unshare --cgroup env -i container=other PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    /lib/systemd/systemd --system --unit=basic.target --show-status=no --log-level=warning >&2
