// What must hold of every program whatever is typed and wherever the
// output goes. Each program's suite says how the program asks and what it
// may write, and instantiates these tests with it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace robustness {

struct Program {
	const char* command;
	std::vector<std::string> prompts;
	// What may follow the prompts as a result, with "\n" for a line end:
	// one of these texts, or what the matcher accepts.
	std::vector<std::string> results;
	bool (*is_other_result)(const std::string&);
	// An input that gives a result, and that result.
	std::string typical;
	std::string typical_result;
};

inline void PrintTo(const Program& p, std::ostream* os)
{
	*os << p.command;
}

class EveryProgram : public testing::TestWithParam<Program> {};

// An answer of any size passes in the memory a small one takes.
struct Huge {
	const char* name;
	const char* command;
	std::string before, unit, after;	// before, unit times n, after
	std::string result;	// how the output ends, "\n" a line end
};

inline void PrintTo(const Huge& h, std::ostream* os)
{
	*os << h.name;
}

class HugeAnswer : public testing::TestWithParam<Huge> {};

// Test names: the program's command for EveryProgram, the row's name for
// HugeAnswer.
std::string program_name(const testing::TestParamInfo<Program>& row);
std::string huge_name(const testing::TestParamInfo<Huge>& row);

}  // namespace robustness
