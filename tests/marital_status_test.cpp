/*
 * Runs the built program on one answer at a time and compares its output, error stream and exit
 * status byte for byte. A table covers the letters in both cases and the characters that match
 * none. Separate tests take the empty input, which is the one unreadable answer, and a prompt
 * answered over open pipes.
 */
#include "robustness.hpp"
#include "table.hpp"

#include <gtest/gtest.h>

namespace {

using program::lines;
using Case = program::Row;

const char* const command = "marital-status";
const std::string marital_status = program::path(command);
const std::string prompt = "Insira o estado civil: ";

class MaritalStatus : public testing::TestWithParam<Case> {};

// No row expects an error: even a blank or a NUL is a character that "%c" stores, so the status
// stays 0.
TEST_P(MaritalStatus, WritesTheLineOfTheFirstCharacter)
{
	auto r = program::run(marital_status, GetParam().input);
	EXPECT_EQ(r.out, prompt + lines(GetParam().expected + "\n"));
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
}

// The NUL row is built with a count because a std::string made from the literal "\0s\n" would end
// at the NUL and be empty.
INSTANTIATE_TEST_SUITE_P(Answers, MaritalStatus, testing::Values(
    Case{"s\n", "Solteiro(a)"},
    Case{"S\n", "Solteiro(a)"},
    Case{"c\n", "Casado(a)"},
    Case{"C\n", "Casado(a)"},
    Case{"d\n", "Divorciado(a)"},
    Case{"D\n", "Divorciado(a)"},
    Case{"v\n", "Vi\xFAvo"},
    Case{"V\n", "Vi\xFAvo"},
    // A word is judged by its first character alone.
    Case{"Casada\n", "Casado(a)"},
    Case{"viuva\n", "Vi\xFAvo"},
    Case{"solteira\n", "Solteiro(a)"},
    Case{"divorciada e feliz\n", "Divorciado(a)"},
    Case{"s", "Solteiro(a)"},
    // Nothing is skipped: a blank or the line end is itself the answer.
    Case{" s\n", "Estado Civil Indefinido"},
    Case{"\ts\n", "Estado Civil Indefinido"},
    Case{"\n", "Estado Civil Indefinido"},
    Case{"\ns\n", "Estado Civil Indefinido"},
    Case{"x\n", "Estado Civil Indefinido"},
    Case{"a\n", "Estado Civil Indefinido"},
    Case{"u\n", "Estado Civil Indefinido"},
    Case{"1\n", "Estado Civil Indefinido"},
    Case{"\xE9\n", "Estado Civil Indefinido"},
    Case{"\xC7\n", "Estado Civil Indefinido"},
    Case{std::string(1, '\0') + "s\n", "Estado Civil Indefinido"}),
    program::row_name);

TEST(MaritalStatusOutput, IsThePromptAndOneLineByteForByte)
{
	auto r = program::run(marital_status, "s\n");
	EXPECT_EQ(r.out, lines("Insira o estado civil: Solteiro(a)\n"));
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);

	r = program::run(marital_status, "v\n");
	EXPECT_EQ(r.out, lines("Insira o estado civil: Vi\xFAvo\n"));
}

// The prompt is flushed before the read fails, so it is still on standard output while the message
// goes to standard error.
TEST(MaritalStatusOutput, EndOfInputIsAnUnreadableAnswer)
{
	auto r = program::run(marital_status, "");
	EXPECT_EQ(r.out, prompt);
	EXPECT_EQ(r.err,
	    lines("marital-status: n\xE3o foi poss\xEDvel ler a resposta\n"));
	EXPECT_EQ(r.status, 1);
}

// No blank line is typed first, as it is for a grade: "%c" would take it as the answer and the
// later letter would go unread.
TEST(MaritalStatusDialogue, PromptArrivesBeforeTheAnswerIsTyped)
{
	program::Dialogue d(marital_status);
	ASSERT_TRUE(d.await(prompt))
	    << "the prompt did not arrive before the program waited";
	d.type("C\n");
	auto r = d.finish();
	EXPECT_EQ(r.out, prompt + lines("Casado(a)\n"));
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
}

using robustness::EveryProgram;
using robustness::HugeAnswer;

INSTANTIATE_TEST_SUITE_P(MaritalStatus, EveryProgram, testing::Values(
    robustness::Program{command, {prompt},
        {"Solteiro(a)\n", "Casado(a)\n", "Divorciado(a)\n", "Vi\xFAvo\n",
            "Estado Civil Indefinido\n"},
        nullptr, "s\n", "Solteiro(a)\n"}),
    robustness::program_name);

// The program can exit with most of this text unread. The write that then fails with EPIPE is
// taken by pump as the end of the input, not as an error.
INSTANTIATE_TEST_SUITE_P(MaritalStatus, HugeAnswer, testing::Values(
    robustness::Huge{"TextAfterTheMaritalLetter", command,
        "d", "x", "\n", "Divorciado(a)\n"}),
    robustness::huge_name);

}  // namespace
