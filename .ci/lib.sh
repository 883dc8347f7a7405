# What CI's steps share, sourced by .ci/run and by each step, which
# .ci/run runs with bash in a process of its own, in the checkout, with:
#   CI_SCRATCH         the run's scratch folder, removed at its end
#   CI_STEP            the step's name
#   CI_STARTED         when the run started, in seconds since the epoch
#   CI_PROCESSOR_BASE  the processor time that the run had taken, in
#                      seconds, when the step started
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ -z "${CI_SCRATCH:-}" ]; then
	echo "$0: a step of CI runs as bash .ci/run NAME" >&2
	exit 2
fi
scratch=$CI_SCRATCH
fail() { echo "$*" >&2; exit 1; }

# Prints a heading, and what the part before it took, in time and in
# processor time. It sets processor to the processor time, in seconds,
# that the run has taken: user and system, of this shell and of its
# children, beside the run's before this step; so it runs in the step's
# own shell alone, since a subshell's times are its own.
heading() {
	local now last last_processor
	[ "$BASHPID" = "$$" ] ||
		fail "heading \"$*\" runs in a subshell, whose times are its own"
	now=$((EPOCHSECONDS - CI_STARTED))
	times >"$scratch/times"
	processor=$(awk -v base="${CI_PROCESSOR_BASE:-0}" '
		{ for (i = 1; i <= NF; i++) { split($i, t, /[ms]/)
			sum += t[1] * 60 + t[2] } }
		END { printf "%d", base + sum }' "$scratch/times")
	read -r last last_processor <"$scratch/clock"
	printf '\n==== %s (the step before took %d s, %d s of processor time;' \
		"$*" $((now - last)) $((processor - last_processor))
	printf ' %d s and %d s in all)\n' "$now" "$processor"
	echo "$now $processor" >"$scratch/clock"
}

# A copy of the checkout, git's own files included, without its builds.
copy_checkout() {
	mkdir -p "$1"
	tar -cf - --exclude=./build --exclude=./dist . | tar -xf - -C "$1"
}

# The release's dist/, of this checkout: made once in a run, by the step
# release-twice or by the first step that needs it, which the marker in
# the scratch folder tells the later ones. A dist/ left by an earlier run
# may be another commit's, and is made again.
first_release() {
	(umask 0022 && TZ=UTC LC_ALL=C.UTF-8 release/run)
	touch "$scratch/released"
}
# Makes the release unless the run has, and sets deb and dsc to the amd64
# package and the source package in it.
need_release() {
	if [ ! -e "$scratch/released" ]; then
		heading "The release, for $CI_STEP"
		first_release
	fi
	deb=$(echo dist/*_amd64.deb) dsc=$(echo dist/*.dsc)
	[ -f "$deb" ] && [ -f "$dsc" ] ||
		fail "the release wrote no amd64 .deb and .dsc, or more"
}

# Makes a fresh minimal Debian of the suite given (bookworm, trixie) in
# the folder or .tar.gz given, with the packages given (mmdebstrap's
# --include: blanks or commas between them; none if empty) and for the
# architectures given (this machine's by default), from this machine's apt
# sources with the suite for bookworm. It must be that suite: sources that
# say stable, or a suite of their own, would give another.
debian_root() {
	local suite=$1 root=$2 include=${3-} architectures=${4-}
	local sources=$scratch/$suite-sources file release
	local files=()
	rm -rf "$sources"
	mkdir "$sources"
	for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
		/etc/apt/sources.list.d/*.sources; do
		if [ -s "$file" ]; then
			files+=("$sources/${file##*/}")
			sed -E "s/\bbookworm\b/$suite/g" "$file" >"${files[-1]}"
		fi
	done
	((${#files[@]})) ||
		fail "this machine has no apt sources to make a fresh Debian from"
	mmdebstrap --variant=minbase --quiet \
		${architectures:+"--architectures=$architectures"} \
		${include:+"--include=$include"} \
		--customize-hook="download /usr/lib/os-release $sources/os-release" \
		"$suite" "$root" "${files[@]}"
	release=$(sed -n 's/^VERSION_CODENAME=//p' "$sources/os-release")
	[ "$release" = "$suite" ] || fail "the fresh Debian in $root is" \
		"${release:-of no codename}, not $suite: the suites of this" \
		"machine's apt sources must be bookworm's"
}
# The minimal Debian 12 of the package's tests, as a tarball, made once
# in a run; bookworm is its path.
bookworm=$scratch/bookworm.tar.gz
bookworm_base() {
	if [ ! -e "$bookworm" ]; then
		debian_root bookworm "$scratch/bookworm.partial.tar.gz"
		mv "$scratch/bookworm.partial.tar.gz" "$bookworm"
	fi
}
# Runs the shell commands given in a Debian root, with /dev and /proc, in
# mount and process namespaces of its own, so that no mount outlives it.
in_root() {
	unshare --mount --pid --fork -- sh -euc '
		mount --rbind /dev "$1/dev"
		mount -t proc proc "$1/proc"
		exec chroot "$1" sh -euc "$2"
	' sh "$1" "$2"
}
