// Runs a built program as its user would: bytes in, bytes and a status out.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace program {

using namespace std::chrono_literals;

// Long enough for a slow emulator's start, short enough to fail a hang.
inline constexpr std::chrono::milliseconds default_limit = 20s;

struct Outcome {
	std::string out;
	std::string err;
	int status = -1;	// exit status; -1 unless the program exited
	int signal = 0;		// the signal that ended it, if one did
	bool timed_out = false;
	long peak_kib = 0;	// peak resident memory of the child
};

// Runs the program with input as the whole of its standard input.
Outcome run(const std::string& path, std::string_view input,
    std::chrono::milliseconds limit = default_limit);

// The same with standard output sent to the file named, and closed when
// file is null; outcome.out stays empty.
Outcome run_into(const char* file, const std::string& path,
    std::string_view input);

// The same with standard input read from the file named.
Outcome run_from(const char* file, const std::string& path);

// The same with standard output a non-blocking pipe that is full when the
// program starts, so that its first write fails with EAGAIN. Once the
// program waits in read for its answer, the pipe is emptied and the input
// given, so that its later writes succeed. Only for programs that run as
// they are: under a launcher, false is returned at once.
bool run_with_full_output(const std::string& path, std::string_view input,
    Outcome& outcome);

// A program answered one prompt at a time, each answer typed only once
// the prompt has come through the pipe.
class Dialogue {
public:
	// What a write to standard output does once nobody reads it: it
	// kills the program with SIGPIPE, as where a shell starts it; or,
	// where a parent that ignores SIGPIPE leaves it ignored, it fails
	// with EPIPE.
	enum class Sigpipe { kills, ignored };

	explicit Dialogue(const std::string& path,
	    Sigpipe sigpipe = Sigpipe::kills);
	Dialogue(const Dialogue&) = delete;
	Dialogue& operator=(const Dialogue&) = delete;
	~Dialogue();

	// True once the next bytes of standard output are text; false when
	// other bytes come, or none do within the limit.
	bool await(std::string_view text,
	    std::chrono::milliseconds limit = default_limit);
	// True when the program writes nothing more and keeps running for
	// the whole limit: it is still waiting for its answer.
	bool waiting(std::chrono::milliseconds limit);
	void type(std::string_view answer);
	// Stops reading standard output, as a reader that goes away: the
	// program's next write to it meets a pipe with no reader.
	void close_output();
	// Closes standard input and collects the rest of the run.
	Outcome finish(std::chrono::milliseconds limit = default_limit);

private:
	pid_t pid_ = -1;
	int in_ = -1, out_ = -1, err_ = -1;
	Outcome outcome_;
	std::size_t seen_ = 0;
};

// text with each "\n" as the line end the programs write on their platform.
std::string lines(std::string_view text);

// A test name made of letters, digits and _HH for every other byte.
std::string case_name(std::string_view input);

// A program's command as a test name: marital_status for marital-status.
std::string command_name(std::string_view command);

// The path of the program under test that the build names command, for
// instance marital-status; std::invalid_argument when there is none.
std::string path(std::string_view command);

// The folder in which tests may write what they need, in the build.
std::string scratch_folder();

// How many random answers each program gets from this runner: fewer where
// an emulator runs it, since there each run costs tens of times as much.
std::size_t random_answers();

}  // namespace program
