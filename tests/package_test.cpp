// What a user gets from the package, once unpacked: its files, and the
// programs in it, run from there.
#include "package.hpp"
#include "program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using program::lines;

std::string contents(const fs::path& file)
{
	std::ifstream in(file, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Package, HoldsItsFilesAndNothingElse)
{
	std::vector<std::string> found;
	for (const auto& entry :
	    fs::recursive_directory_iterator(package::unpacked))
		if (!entry.is_directory())
			found.push_back(fs::relative(entry.path(), package::unpacked)
			                    .generic_string());
	std::sort(found.begin(), found.end());
	auto expected = package::files;
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(found, expected);
}

TEST(Package, TextFilesHaveTheirPlatformsLineEnds)
{
	if (package::texts.empty())
		GTEST_SKIP() << "this package holds its texts as they are";
	for (const auto& [packaged, source] : package::texts) {
		std::string text = contents(source);
		text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
		ASSERT_FALSE(text.empty()) << source;
		EXPECT_EQ(contents(fs::path(package::unpacked) / packaged),
		    lines(text))
		    << packaged;
	}
}

struct Answer {
	const char* program;
	std::string input;
	std::string expected;
};

void PrintTo(const Answer& a, std::ostream* os)
{
	*os << a.program;
}

class PackagedProgram : public testing::TestWithParam<Answer> {};

TEST_P(PackagedProgram, AnswersAsItsTestsSay)
{
	const Answer& a = GetParam();
	auto path = fs::path(package::unpacked) / package::programs /
	    (a.program + package::suffix);
	auto r = program::run(path.string(), a.input);
	EXPECT_EQ(r.out, a.expected);
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.status, 0);
}

// Answers whose results hold Latin-1 letters, the bell and line ends.
INSTANTIATE_TEST_SUITE_P(, PackagedProgram, testing::Values(
    Answer{"marital-status", "v\n",
        "Insira o estado civil: " + lines("Vi\xFAvo\n")},
    Answer{"grade-class", "21\n",
        "Insira a nota: " + lines("Nota inv\xE1lida.\a\n")},
    Answer{"salary-update", "Ana\n0\n800\n",
        "Indique o nome: Indique o estado civil: Indique o sal\xE1rio: "
        "Novo sal\xE1rio: 760.00"}),
    [](const auto& row) { return program::command_name(row.param.program); });

}  // namespace
