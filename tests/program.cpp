#include "program.hpp"
#include "target.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace program {

std::string path(std::string_view command)
{
	for (const auto& [name, file] : target::programs)
		if (command == name)
			return file;
	throw std::invalid_argument("no program " + std::string(command));
}

std::string scratch_folder()
{
	return target::scratch;
}

std::size_t random_answers()
{
	return RANDOM_ANSWERS;
}

namespace {

using Clock = std::chrono::steady_clock;

// A program that stops reading early must not kill the test with SIGPIPE.
const bool ignoring_sigpipe = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

[[noreturn]] void fail(int error, const char* what)
{
	throw std::system_error(error, std::generic_category(), what);
}

void close_fd(int& fd)
{
	if (fd >= 0)
		close(fd);
	fd = -1;
}

// Where standard streams go instead of the test's pipes.
struct Files {
	const char* input = nullptr;	// standard input read from this file
	bool redirect_output = false;	// standard output sent to output,
	const char* output = nullptr;	// or closed when that is null
	bool full_output = false;	// standard output a full pipe that
					// does not block
	bool sigpipe_ignored = false;	// SIGPIPE left ignored, as the
					// test has it
};

pid_t spawn(const std::vector<std::string>& runner, const std::string& path,
    int& in, int& out, int& err, const Files& files = {})
{
	int fds[3][2];
	for (auto& fd : fds)
		if (pipe2(fd, O_CLOEXEC) != 0)
			fail(errno, "pipe2");
	if (files.full_output) {
		// The flag belongs to the pipe's end, which the program shares.
		fcntl(fds[1][1], F_SETFL, O_NONBLOCK);
		static const char filler[4096] = {};
		while (write(fds[1][1], filler, sizeof filler) > 0) {
		}
		while (write(fds[1][1], filler, 1) > 0) {
		}
		if (errno != EAGAIN)
			fail(errno, "write");
	}

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (files.input == nullptr)
		posix_spawn_file_actions_adddup2(&actions, fds[0][0], 0);
	else
		posix_spawn_file_actions_addopen(&actions, 0, files.input,
		    O_RDONLY, 0);
	if (!files.redirect_output)
		posix_spawn_file_actions_adddup2(&actions, fds[1][1], 1);
	else if (files.output != nullptr)
		posix_spawn_file_actions_addopen(&actions, 1, files.output,
		    O_WRONLY, 0);
	else
		posix_spawn_file_actions_addclose(&actions, 1);
	posix_spawn_file_actions_adddup2(&actions, fds[2][1], 2);

	// The test ignores SIGPIPE; the program gets the default that a
	// shell would give it, unless it is to keep it ignored.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t defaults;
	sigemptyset(&defaults);
	if (!files.sigpipe_ignored)
		sigaddset(&defaults, SIGPIPE);
	posix_spawnattr_setsigdefault(&attributes, &defaults);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

	std::vector<std::string> words = runner;
	words.push_back(path);
	std::vector<char*> argv;
	for (auto& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);

	pid_t pid = -1;
	int error = posix_spawnp(&pid, argv[0], &actions, &attributes,
	    argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	close(fds[0][0]);
	close(fds[1][1]);
	close(fds[2][1]);
	in = fds[0][1];
	out = fds[1][0];
	err = fds[2][0];
	if (files.input != nullptr)
		close_fd(in);
	if (files.redirect_output)
		close_fd(out);
	if (error != 0) {
		close_fd(in);
		close_fd(out);
		close_fd(err);
		fail(error, "posix_spawnp");
	}
	if (in >= 0)
		fcntl(in, F_SETFL, O_NONBLOCK);
	return pid;
}

// Moves pending bytes to the program and its output to outcome until
// done() holds or nothing is left to move; false when the deadline
// passes first. With last, standard input is closed once written.
template <typename Done>
bool pump(int& in, std::string_view& pending, bool last, int& out, int& err,
    Outcome& outcome, Clock::time_point deadline, Done done)
{
	while (!done()) {
		if (last && pending.empty())
			close_fd(in);
		pollfd fds[3];
		nfds_t count = 0;
		if (in >= 0 && !pending.empty())
			fds[count++] = {in, POLLOUT, 0};
		if (out >= 0)
			fds[count++] = {out, POLLIN, 0};
		if (err >= 0)
			fds[count++] = {err, POLLIN, 0};
		if (count == 0)
			return true;

		auto left = std::chrono::ceil<std::chrono::milliseconds>(
		    deadline - Clock::now());
		if (left.count() <= 0)
			return false;
		int ready = poll(fds, count, static_cast<int>(left.count()));
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready < 0)
			fail(errno, "poll");
		if (ready == 0)
			return false;

		for (nfds_t i = 0; i < count; i++) {
			if (fds[i].revents == 0)
				continue;
			if (fds[i].fd == in) {
				ssize_t n = write(in, pending.data(),
				    std::min<std::size_t>(pending.size(), 1 << 16));
				if (n > 0)
					pending.remove_prefix(static_cast<std::size_t>(n));
				else if (n < 0 && errno == EPIPE) {
					// The program has stopped reading: what it
					// never read is simply not its input.
					pending = {};
					close_fd(in);
				} else if (n < 0 && errno != EAGAIN && errno != EINTR)
					fail(errno, "write");
				continue;
			}
			int& fd = fds[i].fd == out ? out : err;
			std::string& into = fds[i].fd == out ? outcome.out : outcome.err;
			char buffer[1 << 16];
			ssize_t n = read(fd, buffer, sizeof buffer);
			if (n > 0)
				into.append(buffer, static_cast<std::size_t>(n));
			else if (n == 0)
				close_fd(fd);
			else if (errno != EINTR)
				fail(errno, "read");
		}
	}
	return true;
}

// Reaps the program, killing it first when it has run out of time.
void reap(pid_t& pid, Outcome& outcome, bool timed_out)
{
	if (pid < 0)
		return;
	if (timed_out) {
		outcome.timed_out = true;
		kill(pid, SIGKILL);
	}
	int status = 0;
	rusage usage{};
	while (wait4(pid, &status, 0, &usage) < 0)
		if (errno != EINTR)
			fail(errno, "wait4");
	pid = -1;
	outcome.peak_kib = usage.ru_maxrss;
	if (WIFEXITED(status))
		outcome.status = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		outcome.signal = WTERMSIG(status);
}

// Gives the program the rest of its input, closes it, and collects the
// rest of the run into outcome.
void finish(pid_t& pid, int& in, int& out, int& err, std::string_view input,
    std::chrono::milliseconds limit, Outcome& outcome)
{
	bool finished = pump(in, input, true, out, err, outcome,
	    Clock::now() + limit, [] { return false; });
	close_fd(in);
	close_fd(out);
	close_fd(err);
	reap(pid, outcome, !finished);
}

Outcome run_with(const std::vector<std::string>& runner,
    const std::string& path, std::string_view input,
    std::chrono::milliseconds limit, const Files& files)
{
	Outcome outcome;
	int in, out, err;
	pid_t pid = spawn(runner, path, in, out, err, files);
	finish(pid, in, out, err, input, limit, outcome);
	return outcome;
}

}  // namespace

Outcome run(const std::string& path, std::string_view input,
    std::chrono::milliseconds limit)
{
	return run_with(target::launcher, path, input, limit, {});
}

Outcome run_into(const char* file, const std::string& path,
    std::string_view input)
{
	return run_with(target::launcher, path, input, default_limit,
	    {nullptr, true, file});
}

Outcome run_from(const char* file, const std::string& path)
{
	return run_with(target::launcher, path, {}, default_limit, {file});
}

namespace {

// The number of read in the program's system call table: a 32-bit x86
// program on x86-64 has a table of its own, whose read is 3.
long read_number(pid_t pid)
{
#if defined(__x86_64__)
	std::ifstream exe("/proc/" + std::to_string(pid) + "/exe",
	    std::ios::binary);
	char header[5] = {};
	if (exe.read(header, sizeof header) && header[4] == 1)	// ELFCLASS32
		return 3;
#endif
	(void)pid;
	return SYS_read;
}

// True once the process is blocked in read on its standard input, as
// the kernel reports its system call: number, then arguments.
bool reading_input(pid_t pid, std::chrono::milliseconds limit)
{
	const auto deadline = Clock::now() + limit;
	const long read = read_number(pid);
	const std::string file = "/proc/" + std::to_string(pid) + "/syscall";
	while (Clock::now() < deadline) {
		std::ifstream in(file);
		long number = -1;
		std::string fd;
		if (in >> number >> fd && number == read && fd == "0x0")
			return true;
		std::this_thread::sleep_for(1ms);
	}
	return false;
}

}  // namespace

bool run_with_full_output(const std::string& path, std::string_view input,
    Outcome& outcome)
{
	if (!target::launcher.empty())
		return false;
	outcome = {};
	int in, out, err;
	Files files;
	files.full_output = true;
	pid_t pid = spawn(target::launcher, path, in, out, err, files);
	if (!reading_input(pid, default_limit)) {
		finish(pid, in, out, err, {}, 0ms, outcome);
		outcome.timed_out = true;
		return true;
	}
	// Nothing more comes while the program waits: take what the pipe
	// holds, then answer.
	char buffer[1 << 16];
	pollfd ready{out, POLLIN, 0};
	while (poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
		ssize_t n = read(out, buffer, sizeof buffer);
		if (n <= 0)
			break;
	}
	finish(pid, in, out, err, input, default_limit, outcome);
	return true;
}

Dialogue::Dialogue(const std::string& path, Sigpipe sigpipe)
{
	Files files;
	files.sigpipe_ignored = sigpipe == Sigpipe::ignored;
	pid_ = spawn(target::launcher, path, in_, out_, err_, files);
}

Dialogue::~Dialogue()
{
	close_fd(in_);
	close_fd(out_);
	close_fd(err_);
	reap(pid_, outcome_, true);
}

bool Dialogue::await(std::string_view text, std::chrono::milliseconds limit)
{
	std::string_view nothing;
	std::size_t want = seen_ + text.size();
	pump(in_, nothing, false, out_, err_, outcome_, Clock::now() + limit,
	    [&] { return out_ < 0 || outcome_.out.size() >= want; });
	bool arrived = outcome_.out.compare(seen_, text.size(), text) == 0;
	seen_ = std::min(want, outcome_.out.size());
	return arrived;
}

bool Dialogue::waiting(std::chrono::milliseconds limit)
{
	std::string_view nothing;
	bool quiet = !pump(in_, nothing, false, out_, err_, outcome_,
	    Clock::now() + limit, [&] {
		    return out_ < 0 || outcome_.out.size() > seen_ ||
		        !outcome_.err.empty();
	    });
	return quiet && out_ >= 0 && outcome_.out.size() == seen_ &&
	    outcome_.err.empty();
}

void Dialogue::type(std::string_view answer)
{
	pump(in_, answer, false, out_, err_, outcome_,
	    Clock::now() + default_limit,
	    [&] { return answer.empty(); });
}

void Dialogue::close_output()
{
	close_fd(out_);
}

Outcome Dialogue::finish(std::chrono::milliseconds limit)
{
	program::finish(pid_, in_, out_, err_, {}, limit, outcome_);
	return outcome_;
}

std::string lines(std::string_view text)
{
	std::string result;
	for (char c : text) {
#if PROGRAMS_WRITE_CRLF
		if (c == '\n')
			result += '\r';
#endif
		result += c;
	}
	return result;
}

std::string case_name(std::string_view input)
{
	static const char digits[] = "0123456789ABCDEF";
	std::string name;
	for (char c : input) {
		auto byte = static_cast<unsigned char>(c);
		if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
		    (byte >= 'a' && byte <= 'z')) {
			name += c;
		} else {
			name += '_';
			name += digits[byte >> 4];
			name += digits[byte & 15];
		}
	}
	return name.empty() ? "empty" : name;
}

std::string command_name(std::string_view command)
{
	std::string name(command);
	std::replace(name.begin(), name.end(), '-', '_');
	return name;
}

}  // namespace program
