/*
 * Runs the built program as a separate process and compares its output bytes, error bytes and exit
 * status with what each typed grade should give. One parameterised test serves several tables of
 * input and expected line, split by the rule they probe. Plain tests then pin the whole output and
 * a dialogue over open pipes, and the last tables hand the program to the suites of
 * robustness.hpp.
 */
#include "robustness.hpp"
#include "table.hpp"

#include <gtest/gtest.h>

namespace {

using program::lines;
using Case = program::Row;	// an empty expected line: no number was read

const char* const command = "grade-class";
// Looked up before main: path throws for a command the build does not list, which ends the whole
// runner, not one test.
const std::string grade_class = program::path(command);
const std::string prompt = "Insira a nota: ";
const std::string refusal = "Nota inv\xE1lida.\a";
const std::string unreadable =
    "grade-class: n\xE3o foi poss\xEDvel ler a resposta\n";

class GradeClass : public testing::TestWithParam<Case> {};

// A refused grade is still an answer, so it takes the second branch, with status 0. A run that
// hangs or dies of a signal keeps status -1 and fails in either branch.
TEST_P(GradeClass, WritesTheClassOfTheStoredGrade)
{
	const Case& c = GetParam();
	auto r = program::run(grade_class, c.input);
	if (c.expected.empty()) {
		EXPECT_EQ(r.out, prompt);
		EXPECT_EQ(r.err, lines(unreadable));
		EXPECT_EQ(r.status, 1);
	} else {
		EXPECT_EQ(r.out, prompt + lines(c.expected + "\n"));
		EXPECT_EQ(r.err, "");
		EXPECT_EQ(r.status, 0);
	}
}

// A bound between two classes belongs to the upper one: 9.49 is below 9.5f, 9.5 is not. -0
// compares equal to 0 and so is on the scale.
INSTANTIATE_TEST_SUITE_P(Thresholds, GradeClass, testing::Values(
    Case{"0\n", "Insuficiente"},
    Case{"-0\n", "Insuficiente"},
    Case{"9.49\n", "Insuficiente"},
    Case{"9.5\n", "suficiente"},
    Case{"13.99\n", "suficiente"},
    Case{"14\n", "Bom"},
    Case{"15\n", "Bom"},
    Case{"16.99\n", "Bom"},
    Case{"17\n", "Muito Bom"},
    Case{"19.49\n", "Muito Bom"},
    Case{"19.5\n", "Excelente"},
    Case{"20\n", "Excelente"}),
    program::row_name);

// The grade is rounded to single precision before any test.
INSTANTIATE_TEST_SUITE_P(SinglePrecision, GradeClass, testing::Values(
    Case{"9.4999999\n", "suficiente"},
    // Halfway between 9.5 and the float below it, and either side: the
    // decimal is rounded once, straight to single precision.
    Case{"9.4999995231628417968749999\n", "Insuficiente"},
    Case{"9.499999523162841796875\n", "suficiente"},
    Case{"9.4999995231628417968750001\n", "suficiente"},
    Case{"9.499999\n", "Insuficiente"},
    Case{"19.4999999\n", "Excelente"},
    Case{"20.0000001\n", "Excelente"},
    Case{"20.000001\n", refusal},
    Case{"-0.00000000000000000000000000000000000000000000001\n",
        "Insuficiente"}),
    program::row_name);

// 1e39 exceeds the largest float, about 3.4e38, and is stored as infinity. A nan fails both range
// comparisons, which the negated condition turns into a refusal.
INSTANTIATE_TEST_SUITE_P(Refusals, GradeClass, testing::Values(
    Case{"20.5\n", refusal},
    Case{"-0.5\n", refusal},
    Case{"-0.0000001\n", refusal},
    Case{"1e39\n", refusal},
    Case{"inf\n", refusal},
    Case{"-inf\n", refusal},
    Case{"nan\n", refusal},
    Case{"-nan\n", refusal}),
    program::row_name);

// The conversion decides what a number is: the point is the only
// separator, an exponent is welcome, white space before it is skipped.
INSTANTIATE_TEST_SUITE_P(Reading, GradeClass, testing::Values(
    Case{"9,5\n", "Insuficiente"},
    Case{"1e1\n", "suficiente"},
    Case{"1.75E+1\n", "Muito Bom"},
    Case{"+15\n", "Bom"},
    Case{".5\n", "Insuficiente"},
    Case{"15.\n", "Bom"},
    Case{"15", "Bom"},
    Case{"15 valores\n", "Bom"},
    Case{"   \t15\n", "Bom"},
    Case{"\n\n \n15\n", "Bom"}),
    program::row_name);

// For the first two rows scanf returns EOF, for the others 0; the program accepts nothing but 1.
INSTANTIATE_TEST_SUITE_P(Unreadable, GradeClass, testing::Values(
    Case{"", ""},
    Case{"\n \n\t\n", ""},
    Case{"abc\n", ""},
    Case{",5\n", ""},
    Case{"-\n", ""},
    Case{"+\n", ""},
    Case{".\n", ""}),
    program::row_name);

TEST(GradeClassOutput, IsThePromptAndOneLineByteForByte)
{
	auto r = program::run(grade_class, "15\n");
	EXPECT_EQ(r.out, lines("Insira a nota: Bom\n"));
	EXPECT_EQ(r.status, 0);

	r = program::run(grade_class, "21\n");
	EXPECT_EQ(r.out, lines("Insira a nota: Nota inv\xE1lida.\x07\n"));
	EXPECT_EQ(r.status, 0);
}

TEST(GradeClassDialogue, PromptArrivesBeforeTheGradeIsTyped)
{
	program::Dialogue d(grade_class);
	ASSERT_TRUE(d.await(prompt))
	    << "the prompt did not arrive before the program waited";
	// White space alone is no answer: the program goes on waiting.
	d.type("\n  \n");
	// await has already counted the prompt as seen, so one more byte on either stream makes this
	// false.
	EXPECT_TRUE(d.waiting(std::chrono::milliseconds(300)));
	d.type("17.25\n");
	auto r = d.finish();
	EXPECT_EQ(r.out, prompt + lines("Muito Bom\n"));
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
}

using robustness::EveryProgram;
using robustness::HugeAnswer;

INSTANTIATE_TEST_SUITE_P(GradeClass, EveryProgram, testing::Values(
    robustness::Program{command, {prompt},
        {refusal + "\n", "Insuficiente\n", "suficiente\n", "Bom\n",
            "Muito Bom\n", "Excelente\n"},
        nullptr, "15\n", "Bom\n"}),
    robustness::program_name);

// The block is 80 bytes of white space, which "%f" skips however often it is repeated, so 15 still
// gives Bom.
INSTANTIATE_TEST_SUITE_P(GradeClass, HugeAnswer, testing::Values(
    robustness::Huge{"BlanksBeforeTheGrade", command,
        "", std::string(79, ' ') + "\n", "15\n", "Bom\n"}),
    robustness::huge_name);

}  // namespace
