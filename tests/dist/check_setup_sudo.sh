#!/usr/bin/env bash
# check_setup_sudo.sh SOURCE_DIR: runs scripts/setup.sh as an ordinary user with a package
# missing and no terminal, once as a user that sudo refuses and once as one that sudo would
# let in with a password, and checks that each is told its own cause and the apt-get line.
# Needs root, sudo and useradd (two scratch users and a sudoers entry, removed at the end);
# exits 77 (skipped) without them. Prints each fault and exits 1 when there is one.
set -uo pipefail
src="$1"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root"; exit 77; }
for tool in sudo useradd userdel chpasswd setsid su; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -d /etc/sudoers.d ] && grep -qs '^[@#]includedir /etc/sudoers.d' /etc/sudoers ||
    { echo "SKIP: sudo reads no /etc/sudoers.d"; exit 77; }

work="$(mktemp -d)"
allowed="ruvo_in_$$"
refused="ruvo_out_$$"
drop_in="/etc/sudoers.d/ruvo-test-$$"
cleanup() {
    rm -f "$drop_in"
    userdel -r "$allowed" >/dev/null 2>&1
    userdel -r "$refused" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
faults=0
fault() {
    echo "FAULT: $*"
    faults=$((faults + 1))
}

# the script as it is, with one package that is never installed
sed 's/^PACKAGES=($/PACKAGES=(ruvo-no-such-package/' "$src/scripts/setup.sh" >"$work/setup.sh"
grep -q 'ruvo-no-such-package' "$work/setup.sh" || { echo "FAULT: setup.sh has no PACKAGES=( line"; exit 1; }
chmod 755 "$work" "$work/setup.sh"

for u in "$allowed" "$refused"; do
    useradd -M -d "$work" -s /bin/bash "$u" || { echo "FAULT: useradd $u failed"; exit 1; }
    echo "$u:not-typed-$$" | chpasswd
done
echo "$allowed ALL=(ALL:ALL) ALL" >"$drop_in"
chmod 440 "$drop_in"

# user, the cause setup.sh must give
cases=(
    "$allowed|sudo asked for a password and got none (no terminal) or a wrong one"
    "$refused|this user is not in the sudoers file"
)
for c in "${cases[@]}"; do
    u="${c%%|*}"
    cause="${c#*|}"
    # a new session without a controlling terminal, as CI or a desktop launcher starts it
    out="$(cd "$work" && setsid -w su -s /bin/bash "$u" -c "bash $work/setup.sh" </dev/null 2>&1)"
    rc=$?
    [ "$rc" -eq 1 ] || fault "$u: setup.sh ended with $rc, not 1: $out"
    grep -qF "installing them needs root, and $cause." <<<"$out" || fault "$u: not told \"$cause\": $out"
    grep -qF "apt-get install -y --no-install-recommends ruvo-no-such-package" <<<"$out" ||
        fault "$u: no apt-get line to run as root: $out"
done

[ "$faults" -eq 0 ] && echo "setup.sh without root: a refused user and a missing password told apart"
exit $((faults > 0))
