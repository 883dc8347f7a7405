# What CI's steps share, sourced by .ci/run and by each step, which
# .ci/run runs with bash in a process of its own, in the checkout, with:
#   CI_SCRATCH         the run's scratch folder, removed at its end
#   CI_STEP            the step's name
#   CI_STARTED         when the run started, in seconds since the epoch
set -eEuo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ -z "${CI_SCRATCH:-}" ]; then
	echo "$0: a step of CI runs as bash .ci/run NAME" >&2
	exit 2
fi
scratch=$CI_SCRATCH
fail() { echo "$*" >&2; exit 1; }
# The first command of a step that fails, before the subshells and
# functions around it fail in turn, is the one that .ci/run names.
if [ -n "${CI_STEP:-}" ]; then
	trap '[ -e "$scratch/steps/$CI_STEP/command" ] ||
		printf "%s\n" "$BASH_COMMAND" >"$scratch/steps/$CI_STEP/command"' ERR
fi

# The processor time, in seconds, that the output of times in the file
# given states: user and system, of a shell and of its children.
processor_time() {
	awk '{ for (i = 1; i <= NF; i++) { split($i, t, /[ms]/)
		sum += t[1] * 60 + t[2] } }
		END { printf "%d", sum }' "$1"
}
# Prints a heading within a step, and what the part of it before took, in
# time and in processor time; so it runs in the step's own shell alone,
# since a subshell's times are its own.
heading() {
	local clock=$scratch/steps/$CI_STEP/clock now processor last last_processor
	[ "$BASHPID" = "$$" ] ||
		fail "heading \"$*\" runs in a subshell, whose times are its own"
	now=$EPOCHSECONDS
	times >"$clock.times"
	processor=$(processor_time "$clock.times")
	if [ -e "$clock" ]; then
		read -r last last_processor <"$clock"
	else
		read -r last <"$scratch/steps/$CI_STEP/started"
		last_processor=0
	fi
	printf '\n==== %s (the part of %s before took %d s, %d s of processor time)\n' \
		"$*" "$CI_STEP" $((now - last)) $((processor - last_processor))
	echo "$now $processor" >"$clock"
}

# Waits until no other step uses the test command's build, build/default,
# which two steps share, then holds it until this step and what it ran
# have ended: none of theirs outlives them.
hold_default_build() {
	exec {held}>"$scratch/default-build.lock"
	flock "$held"
}

# A copy of the checkout, git's own files included, without its builds.
# Its names are listed first, so that tar reads no folder, which a step
# beside this one may change as it makes build/ or dist/.
copy_checkout() {
	mkdir -p "$1"
	find . \( -path ./build -o -path ./dist \) -prune -o -print0 |
		tar --null --no-recursion -T - -cf - | tar -xf - -C "$1"
}

# What steps beside each other share is made once in a run: the first
# that needs it claims the folder given and runs the commands given,
# which leave the file given once they are done; the others wait for
# that file (if the commands fail, .ci/run stops them).
made_once() {
	local claim=$1 made=$2
	shift 2
	if mkdir "$claim" 2>/dev/null; then
		"$@"
	else
		until [ -e "$made" ]; do
			sleep 2
		done
	fi
}

# Makes the release's dist/ of this checkout once in a run, and sets deb,
# dsc and tarball to the amd64 package, the source package and its
# tarball in it, and archives to the archives for any Linux, named by the
# changelog as the release names them: dist/ holds the C library's source
# too, whose .dsc and tarballs a pattern would take. A dist/ left by an
# earlier run may be another commit's, and is made again.
need_release() {
	local name version
	made_once "$scratch/release" "$scratch/release/made" first_release
	name=$(dpkg-parsechangelog -SSource) version=$(dpkg-parsechangelog -SVersion)
	deb=dist/${name}_${version}_amd64.deb dsc=dist/${name}_$version.dsc
	tarball=dist/${name}_$version.tar.xz
	[ -f "$deb" ] && [ -f "$dsc" ] && [ -f "$tarball" ] ||
		fail "the release wrote no $deb, $dsc and $tarball"
	archives=("dist/$name-$version-linux-"*.tar.gz)
	[ -f "${archives[0]}" ] || fail "the release wrote no archive for any Linux"
}
first_release() {
	heading "The release, for $CI_STEP"
	(umask 0022 && TZ=UTC LC_ALL=C.UTF-8 release/run)
	touch "$scratch/release/made"
}

# Makes a fresh minimal Debian of the suite given (bookworm, trixie) in
# the folder or .tar.gz given, with the packages given (mmdebstrap's
# --include: blanks or commas between them; none if empty) and for the
# architectures given (this machine's by default), from this machine's apt
# sources with the suite for bookworm. It must be that suite: sources that
# say stable, or a suite of their own, would give another.
debian_root() {
	local suite=$1 root=$2 include=${3-} architectures=${4-}
	local sources file release
	local files=()
	sources=$(mktemp -d "$scratch/$suite-sources.XXXXXX")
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
# in a run as the release is; bookworm is its path.
bookworm=$scratch/bookworm.tar.gz
bookworm_base() {
	made_once "$scratch/bookworm" "$bookworm" first_bookworm
}
first_bookworm() {
	debian_root bookworm "$scratch/bookworm.partial.tar.gz"
	mv "$scratch/bookworm.partial.tar.gz" "$bookworm"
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
