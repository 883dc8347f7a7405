// What must hold whatever is typed and wherever the output goes, for the
// program that each suite instantiates these tests with.
#include "robustness.hpp"
#include "program.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace robustness {
namespace {

using program::lines;
using program::Outcome;

std::string message(const Program& p, const char* what)
{
	return lines(std::string(p.command) + ": n\xE3o foi poss\xEDvel " + what +
	    "\n");
}

std::string prompts_until(const Program& p, std::size_t count)
{
	std::string shown;
	for (std::size_t i = 0; i < count; i++)
		shown += p.prompts[i];
	return shown;
}

// Why the outcome is not one this program may give; empty when it is.
std::string fault(const Program& p, const Outcome& r)
{
	if (r.timed_out)
		return "did not end in time";
	if (r.signal != 0)
		return "killed by signal " + std::to_string(r.signal);
	std::string all = prompts_until(p, p.prompts.size());
	if (r.status == 0) {
		if (!r.err.empty())
			return "wrote to standard error with status 0";
		if (r.out.compare(0, all.size(), all) != 0)
			return "did not ask every question before its result";
		std::string result = r.out.substr(all.size());
		for (const auto& line : p.results)
			if (result == lines(line))
				return {};
		if (p.is_other_result != nullptr && p.is_other_result(result))
			return {};
		return "wrote no known result";
	}
	if (r.status == 1) {
		if (r.err != message(p, "ler a resposta"))
			return "status 1 without saying the answer was unreadable";
		for (std::size_t n = 1; n <= p.prompts.size(); n++)
			if (r.out == prompts_until(p, n))
				return {};
		return "wrote more than prompts before failing";
	}
	return "exit status " + std::to_string(r.status);
}

// The lines of an input, each with its line end.
std::vector<std::string> typed_lines(const std::string& input)
{
	std::vector<std::string> lines;
	for (std::size_t start = 0; start < input.size();) {
		std::size_t end = input.find('\n', start);
		end = end == std::string::npos ? input.size() : end + 1;
		lines.push_back(input.substr(start, end - start));
		start = end;
	}
	return lines;
}

std::string escaped(const std::string& bytes)
{
	return testing::PrintToString(bytes.substr(0, 200)) +
	    (bytes.size() > 200 ? "..." : "");
}

std::string random_answer(std::mt19937& rng)
{
	static const std::string pieces[] = {
	    "0", "1", "2", "5", "9", "00", "42", "+", "-", ".", ",", "e", "E",
	    "e+", "e-", "x", " ", "\t", "\n", "\r\n", "\n\n", "s", "S", "c", "D",
	    "v", "Ana", "nan", "inf", "infinity", "0x1p3", "\xE1", "\xFA",
	    "\xFF", "\x80", std::string(1, '\0'), "\a", "\x1A", "\x7F", "\x1B",
	};
	static const char long_runs[] = "09n \n";
	std::string answer;
	auto count = std::uniform_int_distribution<int>(0, 8)(rng);
	for (int i = 0; i < count; i++) {
		if (rng() % 64 == 0) {
			auto length = std::uniform_int_distribution<std::size_t>(
			    1, 100000)(rng);
			answer.append(length, long_runs[rng() % (sizeof long_runs - 1)]);
		} else
			answer += pieces[rng() % std::size(pieces)];
	}
	return answer;
}

std::string random_input(const Program& p, std::mt19937& rng)
{
	std::string input;
	for (std::size_t i = 0; i < p.prompts.size(); i++) {
		input += random_answer(rng);
		if (rng() % 4 != 0)
			input += "\n";
	}
	return input;
}

}  // namespace

std::string program_name(const testing::TestParamInfo<Program>& row)
{
	return program::command_name(row.param.command);
}

std::string huge_name(const testing::TestParamInfo<Huge>& row)
{
	return row.param.name;
}

TEST_P(EveryProgram, RandomAnswersGiveAResultOrTheUnreadableOutcome)
{
	const Program& p = GetParam();
	std::random_device entropy;
	const char* given = std::getenv("ANSWERS_SEED");
	const auto seed = given != nullptr ? std::strtoul(given, nullptr, 10)
	                                   : static_cast<unsigned long>(entropy());
	RecordProperty("seed", std::to_string(seed));
	SCOPED_TRACE("replay with ANSWERS_SEED=" + std::to_string(seed));

	std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
	const std::string path = program::path(p.command);
	std::vector<std::string> inputs(program::random_answers());
	for (auto& input : inputs)
		input = random_input(p, rng);

	const unsigned workers =
	    std::max(2u, std::thread::hardware_concurrency() / 2);
	std::vector<std::future<std::vector<std::string>>> faults;
	for (unsigned w = 0; w < workers; w++)
		faults.push_back(std::async(std::launch::async, [&, w] {
			std::vector<std::string> found;
			for (std::size_t i = w; i < inputs.size(); i += workers) {
				auto why = fault(p, program::run(path, inputs[i]));
				if (!why.empty())
					found.push_back(why + " for " + escaped(inputs[i]));
			}
			return found;
		}));
	std::size_t failed = 0;
	for (auto& f : faults)
		for (const auto& why : f.get())
			if (failed++ < 10)
				ADD_FAILURE() << why;
	EXPECT_EQ(failed, 0u) << "of " << inputs.size() << " answers";
}

TEST_P(EveryProgram, FailsWhenItsOutputCannotBeWritten)
{
	const Program& p = GetParam();
	const std::string path = program::path(p.command);
	if (access("/dev/full", W_OK) == 0) {
		auto r = program::run_into("/dev/full", path, p.typical);
		EXPECT_EQ(r.err, message(p, "escrever a sa\xED" "da"));
		EXPECT_EQ(r.status, 1);
	}
	auto r = program::run_into(nullptr, path, p.typical);
	EXPECT_EQ(r.err, message(p, "escrever a sa\xED" "da"));
	EXPECT_EQ(r.status, 1);
}

// A result that cannot be written after prompts that could is a failure
// too: standard output is a pipe whose reader goes away once every prompt
// has come through, before the last answer is typed. SIGPIPE is ignored,
// so that the result's write fails with EPIPE instead of killing it.
TEST_P(EveryProgram, FailsWhenItsResultCannotBeWritten)
{
	const Program& p = GetParam();
	const std::vector<std::string> answers = typed_lines(p.typical);
	ASSERT_EQ(answers.size(), p.prompts.size())
	    << "the typical input answers each prompt on a line";
	program::Dialogue d(program::path(p.command),
	    program::Dialogue::Sigpipe::ignored);
	for (std::size_t i = 0; i < answers.size(); i++) {
		ASSERT_TRUE(d.await(p.prompts[i])) << "prompt " << i + 1;
		if (i + 1 == answers.size())
			d.close_output();
		d.type(answers[i]);
	}
	auto r = d.finish();
	EXPECT_EQ(r.out, prompts_until(p, p.prompts.size()));
	EXPECT_EQ(r.err, message(p, "escrever a sa\xED" "da"));
	EXPECT_EQ(r.signal, 0);
	EXPECT_EQ(r.status, 1);
}

// A write that failed is a failure even when the output can be written
// again by the end: here a prompt meets a full non-blocking pipe, which
// is emptied while the program waits for its answer.
TEST_P(EveryProgram, FailsWhenAnEarlierWriteFailed)
{
	const Program& p = GetParam();
	Outcome r;
	if (!program::run_with_full_output(program::path(p.command), p.typical,
	    r))
		GTEST_SKIP() << "the launcher's system calls are not the program's";
	ASSERT_FALSE(r.timed_out) << "never waited for its answer";
	EXPECT_EQ(r.err, message(p, "escrever a sa\xED" "da"));
	EXPECT_EQ(r.status, 1);
	// The result itself got through.
	const std::string result = lines(p.typical_result);
	EXPECT_TRUE(r.out.size() >= result.size() &&
	    r.out.compare(r.out.size() - result.size(), result.size(), result) == 0)
	    << escaped(r.out);
}

namespace {

// The input comes from a file so that the test's own memory, which a
// child's peak includes until it starts the program, stays the same for
// a small answer and a large one.
Outcome run_with_units(const Huge& h, std::size_t n)
{
	// In the build folder, like everything else the tests write.
	std::string name = program::scratch_folder() + "/huge-answer-XXXXXX";
	char* file = name.data();
	int fd = mkstemp(file);
	if (fd < 0)
		throw std::system_error(errno, std::generic_category(), "mkstemp");
	FILE* input = fdopen(fd, "wb");
	std::fputs(h.before.c_str(), input);
	for (std::size_t i = 0; i < n; i++)
		std::fwrite(h.unit.data(), 1, h.unit.size(), input);
	std::fputs(h.after.c_str(), input);
	std::fclose(input);
	auto outcome = program::run_from(file, program::path(h.command));
	unlink(file);
	return outcome;
}

}  // namespace

TEST_P(HugeAnswer, IsStreamedNotStored)
{
	const Huge& h = GetParam();
	auto small = run_with_units(h, 1);
	auto large = run_with_units(h, (std::size_t{32} << 20) / h.unit.size());
	const std::string result = lines(h.result);
	EXPECT_EQ(small.status, 0);
	EXPECT_EQ(large.status, 0);
	EXPECT_TRUE(large.out.size() >= result.size() &&
	    large.out.compare(large.out.size() - result.size(), result.size(),
	        result) == 0)
	    << escaped(large.out);
	EXPECT_LT(large.peak_kib - small.peak_kib, 4096)
	    << "peak memory grew from " << small.peak_kib << " KiB to "
	    << large.peak_kib << " KiB";
}

// A program with no answer worth making huge has no rows.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HugeAnswer);

}  // namespace robustness
