/*
 * Feeds typed input to the salary-update program and checks its output, error text and exit
 * status. Tables of rows drive two fixtures, one for runs that reach a result and one for runs
 * that stop at an answer they cannot read. The dialogue tests type one answer at a time, which
 * shows when output appears and not just what it says. The last two instantiations hand the same
 * prompts and results to the shared robustness tests, so a change of wording in the constants
 * reaches those as well.
 */
#include "robustness.hpp"
#include "table.hpp"

#include <gtest/gtest.h>

namespace {

using program::lines;
using Case = program::Row;

const char* const command = "salary-update";
const std::string salary_update = program::path(command);
// Kept in the order asked, since the tests index them by question. \xE1 is a single byte; a hex
// escape runs on through any hex digits after it, and here the r ends it.
const std::string prompts[] = {
    "Indique o nome: ",
    "Indique o estado civil: ",
    "Indique o sal\xE1rio: ",
};
// Must stay below prompts: these strings are initialised in the order they are written.
const std::string asked = prompts[0] + prompts[1] + prompts[2];
const std::string refusal = "Estado civil inv\xE1lido.";
const std::string unreadable =
    "salary-update: n\xE3o foi poss\xEDvel ler a resposta\n";

const std::string novo_prefix = "Novo sal\xE1rio: ";

std::string novo(const std::string& value)
{
	return novo_prefix + value;
}

// "Novo salário: " and a number with exactly two decimals.
bool is_new_salary(const std::string& s)
{
	// A string shorter than the prefix compares unequal without throwing, so the substr below
	// starts within the string.
	if (s.compare(0, novo_prefix.size(), novo_prefix) != 0)
		return false;
	std::string number = s.substr(novo_prefix.size());
	// With the sign gone, point > 0 demands a digit before the point: "-.50" becomes ".50" and is
	// turned down.
	if (!number.empty() && number[0] == '-')
		number.erase(0, 1);
	auto point = number.find('.');
	// For "-90.00" the number is now "90.00": the point is at 2 and the size is 2 + 3. The last
	// test catches a second point, as in "1..5", which passes the size and character tests.
	return point != std::string::npos && point > 0 &&
	    number.size() == point + 3 &&
	    number.find_first_not_of("0123456789.") == std::string::npos &&
	    number.find('.', point + 1) == std::string::npos;
}

class SalaryUpdate : public testing::TestWithParam<Case> {};

TEST_P(SalaryUpdate, AsksAllThreeQuestionsThenWritesTheResult)
{
	auto r = program::run(salary_update, GetParam().input);
	// The whole output is compared, so a refusal too must follow all three prompts, and it ends
	// with status 0 like a new salary.
	EXPECT_EQ(r.out, asked + GetParam().expected);
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
}

// Code 0 takes 5% off and code 1 takes 10%: 800 gives 760.00 or 720.00. For 16777216 the product
// is 15938355.2, but floats of that size are whole numbers, hence 15938355.00. "1,5" is read as 1,
// up to the comma, and gives 0.90.
INSTANTIATE_TEST_SUITE_P(Salaries, SalaryUpdate, testing::Values(
    Case{"Ana\n0\n800\n", novo("760.00")},
    Case{"Ana\n1\n800\n", novo("720.00")},
    Case{"Ana\n0\n750\n", novo("712.50")},
    Case{"Ana\n1\n-100\n", novo("-90.00")},
    Case{"Ana\n0\n0\n", novo("0.00")},
    Case{"Ana\n1\n-0\n", novo("0.00")},
    Case{"Ana\n0\n1e-30\n", novo("0.00")},
    // The new value is stored in single precision before it is written.
    Case{"Ana\n0\n10.5\n", novo("9.98")},
    Case{"Ana\n0\n50.5\n", novo("47.97")},
    Case{"Ana\n0\n0.1\n", novo("0.09")},
    Case{"Ana\n0\n16777216\n", novo("15938355.00")},
    Case{"Ana\n1\n3e38\n", novo("270000004551279938930357679642481000448.00")},
    // Near halfway between two floats, the arithmetic must be double's:
    // extended precision would write a cent less.
    Case{"Ana\n0\n0.30\n", novo("0.29")},
    Case{"Ana\n1\n2.55\n", novo("2.30")},
    Case{"Ana\n0\n12.10\n", novo("11.50")},
    // 1.125 lies halfway; the C library's rule rounds it to even.
    Case{"Ana\n1\n1.25\n", novo("1.12")},
    Case{"Ana\n1\n1,5\n", novo("0.90")},
    Case{"Ana\n0\n1e3\n", novo("950.00")}),
    program::row_name);

// The code counts by value, not by spelling, so signs and leading zeros are accepted. 4294967297
// is 2^32 + 1 and 18446744073709551617 is 2^64 + 1; cut to 32 bits, both would pass for code 1.
INSTANTIATE_TEST_SUITE_P(Codes, SalaryUpdate, testing::Values(
    Case{"Ana\n+1\n800\n", novo("720.00")},
    Case{"Ana\n00\n800\n", novo("760.00")},
    Case{"Ana\n-0\n800\n", novo("760.00")},
    Case{"Ana\n+0\n800\n", novo("760.00")},
    Case{"Ana\n" + std::string(100, '0') + "1\n800\n", novo("720.00"),
        "HundredLeadingZeros"},
    Case{"Ana\n2\n800\n", refusal},
    Case{"Ana\n-1\n800\n", refusal},
    Case{"Ana\n10\n800\n", refusal},
    Case{"Ana\n2147483647\n800\n", refusal},
    Case{"Ana\n-2147483648\n800\n", refusal},
    // Beyond 32 bits a code must not wrap round to 0 or 1.
    Case{"Ana\n2147483648\n800\n", refusal},
    Case{"Ana\n4294967296\n800\n", refusal},
    Case{"Ana\n4294967297\n800\n", refusal},
    Case{"Ana\n-4294967295\n800\n", refusal},
    Case{"Ana\n-4294967296\n800\n", refusal},
    Case{"Ana\n18446744073709551617\n800\n", refusal},
    Case{"Ana\n" + std::string(5000, '9') + "\n800\n", refusal,
        "FiveThousandDigits"},
    // The salary is asked for even when the code is refused.
    Case{"Ana\n2\n-1\n", refusal}),
    program::row_name);

// The name is one word of any length; only its first 50 characters are
// kept, and the code question starts after the whole of it.
INSTANTIATE_TEST_SUITE_P(Names, SalaryUpdate, testing::Values(
    Case{std::string(50, 'n') + "\n1\n800\n", novo("720.00"), "Name50"},
    Case{std::string(51, 'n') + "\n1\n800\n", novo("720.00"), "Name51"},
    Case{std::string(51, '7') + "\n1\n800\n", novo("720.00"), "Digits51"},
    // Every white space ends the rest of a long name, as it ends a short one.
    Case{std::string(51, 'n') + "\v1\n800\n", novo("720.00"),
        "Name51VerticalTab"},
    Case{std::string(51, 'n') + "\f1\n800\n", novo("720.00"),
        "Name51FormFeed"},
    Case{std::string(51, 'n') + "\r1\n800\n", novo("720.00"),
        "Name51CarriageReturn"},
    Case{std::string(100000, 'n') + "\n0\n800\n", novo("760.00"),
        "Name100000"},
    Case{"Jo\xE3o\n1\n800\n", novo("720.00")},
    Case{"1\n2\n800\n", refusal}),
    program::row_name);

// Blanks, tabs and empty lines between the answers are skipped.
INSTANTIATE_TEST_SUITE_P(Spacing, SalaryUpdate, testing::Values(
    Case{"Ana 1 800\n", novo("720.00")},
    Case{"Ana\t0\t800", novo("760.00")},
    Case{"\n\n  Ana\n\n\t\n1\n\n \n800\n", novo("720.00")},
    Case{"Ana\n1\n 800 euros\n", novo("720.00")},
    // A code typed as 1.5 leaves .5 for the salary question.
    Case{"Ana\n1.5\n", novo("0.45")}),
    program::row_name);

struct Unreadable {
	std::string input;
	// From 1 to 3, as it bounds an index into the prompts array.
	int prompts;	// how many questions are asked before it stops
};

// Must be in the same namespace as Unreadable for gtest to find it.
void PrintTo(const Unreadable& c, std::ostream* os)
{
	*os << testing::PrintToString(c.input);
}

class SalaryUpdateUnreadable : public testing::TestWithParam<Unreadable> {};

TEST_P(SalaryUpdateUnreadable, StopsAfterTheQuestionItCouldNotRead)
{
	// The question that got no readable answer is still shown, but nothing after it.
	std::string shown;
	for (int i = 0; i < GetParam().prompts; i++)
		shown += prompts[i];
	auto r = program::run(salary_update, GetParam().input);
	EXPECT_EQ(r.out, shown);
	EXPECT_EQ(r.err, lines(unreadable));
	EXPECT_EQ(r.status, 1);
}

// In "Ana Silva" the name ends at the blank, so Silva meets the code question. 1e39 is beyond the
// largest float, about 3.4e38. The last row shows that a refused code does not excuse an
// unreadable salary: the run fails instead of writing the refusal.
INSTANTIATE_TEST_SUITE_P(Answers, SalaryUpdateUnreadable, testing::Values(
    Unreadable{"", 1},
    Unreadable{"\n \t\n", 1},
    Unreadable{"Ana", 2},
    Unreadable{"Ana\n\n", 2},
    Unreadable{"Ana Silva\n1\n800\n", 2},
    Unreadable{"Ana\n-\n800\n", 2},
    Unreadable{"Ana\n+ 1\n800\n", 2},
    Unreadable{"Ana\n--1\n800\n", 2},
    Unreadable{"Ana\nx1\n800\n", 2},
    Unreadable{"Ana\n.5\n800\n", 2},
    Unreadable{"Ana\n1\n", 3},
    Unreadable{"Ana\n00", 3},
    Unreadable{"Ana\n1\nabc\n", 3},
    Unreadable{"Ana\n1\n,5\n", 3},
    Unreadable{"Ana\n1\n-\n", 3},
    Unreadable{"Ana\n0\ninf\n", 3},
    Unreadable{"Ana\n0\n-infinity\n", 3},
    Unreadable{"Ana\n0\nnan\n", 3},
    Unreadable{"Ana\n0\n1e39\n", 3},
    Unreadable{"Ana\n1\n-1e39\n", 3},
    Unreadable{"Ana\n2\ninf\n", 3}),
    [](const auto& row) { return program::case_name(row.param.input); });

// The texts are spelled out here, so a slip in the shared constants, which the table tests would
// repeat, shows up.
TEST(SalaryUpdateOutput, EndsWithTheResultAndNoLineEnd)
{
	auto r = program::run(salary_update, "Ana\n0\n800\n");
	EXPECT_EQ(r.out, "Indique o nome: Indique o estado civil: "
	                 "Indique o sal\xE1rio: Novo sal\xE1rio: 760.00");
	EXPECT_EQ(r.status, 0);

	r = program::run(salary_update, "Ana\n7\n800\n");
	EXPECT_EQ(r.out, "Indique o nome: Indique o estado civil: "
	                 "Indique o sal\xE1rio: Estado civil inv\xE1lido.");
	EXPECT_EQ(r.status, 0);
}

// A program that held its prompts in a buffer until it ended would pass the tables but fail here,
// as nothing is typed until the prompt has been seen.
TEST(SalaryUpdateDialogue, EachPromptArrivesBeforeItsAnswerIsTyped)
{
	program::Dialogue d(salary_update);
	ASSERT_TRUE(d.await(prompts[0]));
	d.type("Maria\n");
	ASSERT_TRUE(d.await(prompts[1]));
	d.type("0\n");
	ASSERT_TRUE(d.await(prompts[2]));
	d.type("1000\n");
	auto r = d.finish();
	EXPECT_EQ(r.out, asked + novo("950.00"));
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
}

// The code takes the 1 of "1.5" and the salary takes .5, so the result is 0.5 less 10%, 0.45.
TEST(SalaryUpdateDialogue, SalaryLeftOverFromTheCodeIsTakenAtOnce)
{
	program::Dialogue d(salary_update);
	ASSERT_TRUE(d.await(prompts[0]));
	d.type("Ana\n");
	ASSERT_TRUE(d.await(prompts[1]));
	// Input stays open: the result must come without another answer.
	d.type("1.5\n");
	ASSERT_TRUE(d.await(prompts[2] + novo("0.45")));
	auto r = d.finish();
	EXPECT_EQ(r.out, asked + novo("0.45"));
	EXPECT_EQ(r.status, 0);
}

using robustness::EveryProgram;
using robustness::HugeAnswer;

// Random answers give amounts that cannot be listed, so is_new_salary checks their form; the
// refusal is the one fixed text.
INSTANTIATE_TEST_SUITE_P(SalaryUpdate, EveryProgram, testing::Values(
    robustness::Program{command, {prompts[0], prompts[1], prompts[2]},
        {refusal}, is_new_salary, "Ana\n0\n800\n", novo("760.00")}),
    robustness::program_name);

// Each row must give the same result for one unit as for the 33554432 that make up 32 MiB: "01"
// and a long run of zeros before the 1 are both code 1, and one 7 is refused just as millions are.
INSTANTIATE_TEST_SUITE_P(SalaryUpdate, HugeAnswer, testing::Values(
    robustness::Huge{"Name", command, "", "n", "\n1\n800\n", novo("720.00")},
    robustness::Huge{"ZerosBeforeTheCode", command,
        "Ana\n", "0", "1\n800\n", novo("720.00")},
    robustness::Huge{"DigitsOfARefusedCode", command,
        "Ana\n", "7", "\n800\n", refusal}),
    robustness::huge_name);

}  // namespace
