// What a user gets from the package, once unpacked: its files and what
// they say. The suites run its programs.
#include "package.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file)
{
	std::ifstream in(file, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), {}};
}

// The notices that the account wrote for the package, relative to their
// folder: the files of one folder a library, or none where they are one
// text, which the package's texts are checked against.
std::vector<std::string> notices_written()
{
	std::vector<std::string> found;
	if (package::notices_written.empty() ||
	    !fs::is_directory(package::notices_written))
		return found;
	for (const auto& entry :
	    fs::recursive_directory_iterator(package::notices_written))
		if (!entry.is_directory())
			found.push_back(
			    fs::relative(entry.path(), package::notices_written)
			        .generic_string());
	return found;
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
	for (const auto& file : notices_written())
		expected.push_back(package::notices + "/" + file);
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(found, expected);
}

// Two builds of a release make the same package only if neither takes
// its dates from the clock.
TEST(Package, IsDatedByTheRelease)
{
	for (const auto& file : package::files) {
		auto path = fs::path(package::unpacked) / file;
		struct stat status {};
		ASSERT_EQ(stat(path.c_str(), &status), 0) << file;
		EXPECT_EQ(status.st_mtime, package::date) << file;
	}
}

// True when text is well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing beyond U+10FFFF.
bool is_utf8(std::string_view text)
{
	for (std::size_t i = 0; i < text.size();) {
		auto byte = static_cast<unsigned char>(text[i]);
		std::size_t length = byte < 0x80 ? 1 : byte < 0xC2 ? 0 :
		    byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF5 ? 4 : 0;
		if (length == 0 || i + length > text.size())
			return false;
		char32_t code = length == 1 ? byte :
		    byte & (0x7F >> length);
		for (std::size_t k = 1; k < length; k++) {
			auto next = static_cast<unsigned char>(text[i + k]);
			if ((next & 0xC0) != 0x80)
				return false;
			code = code << 6 | (next & 0x3F);
		}
		static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
		if (code < least[length] || code > 0x10FFFF ||
		    (code >= 0xD800 && code <= 0xDFFF))
			return false;
		i += length;
	}
	return true;
}

// Every line ends in CR LF, and no CR or LF stands alone.
bool has_crlf_line_ends(std::string_view text)
{
	for (std::size_t i = 0; i < text.size(); i++) {
		if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
			return false;
		if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
			return false;
	}
	return text.empty() || text.back() == '\n';
}

std::string without_cr(std::string text)
{
	text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
	return text;
}

// Every Notepad since Windows 7's reads UTF-8 by its byte-order mark;
// without it, those before Windows 10 take the bytes for their code page.
const std::string bom = "\xEF\xBB\xBF";

TEST(Package, TextsAreWrittenForNotepad)
{
	if (package::texts.empty())
		GTEST_SKIP() << "this package holds its texts as they are";
	for (const auto& [packaged, source] : package::texts) {
		std::string text = contents(fs::path(package::unpacked) / packaged);
		ASSERT_EQ(text.compare(0, bom.size(), bom), 0) << packaged;
		text.erase(0, bom.size());
		EXPECT_TRUE(is_utf8(text)) << packaged;
		EXPECT_TRUE(has_crlf_line_ends(text)) << packaged;
		std::string words = without_cr(contents(source));
		ASSERT_FALSE(words.empty()) << source;
		EXPECT_EQ(without_cr(text), words) << packaged;
	}
}

// The notices of the libraries that its programs carry, as the account
// wrote them: in a folder of their own, where they are no text that is
// checked as one.
TEST(Package, CarriesTheNoticesOfTheCodeOfOthers)
{
	if (package::notices.empty())
		GTEST_SKIP() << "this package's programs carry no library";
	if (fs::path(package::notices).extension() == ".txt") {
		const auto text = std::find_if(package::texts.begin(),
		    package::texts.end(),
		    [](const auto& t) { return t.first == package::notices; });
		EXPECT_NE(text, package::texts.end())
		    << package::notices << " is checked as no text";
		return;
	}
	const auto written = notices_written();
	ASSERT_FALSE(written.empty()) << package::notices_written;
	for (const auto& file : written)
		EXPECT_EQ(contents(fs::path(package::unpacked) / package::notices /
		              file),
		    contents(fs::path(package::notices_written) / file))
		    << package::notices << "/" << file;
}

// The READMEs keep to 80 columns as they are filled in, whatever the
// lengths of their values, as read in a terminal or Notepad: a line too
// wide comes from its template in packaging/, its translation in po/, or
// what the account writes into it.
TEST(Package, ReadmesKeepTo80Columns)
{
	if (package::readmes.empty())
		GTEST_SKIP() << "this package holds no README";
	for (const auto& readme : package::readmes) {
		std::string text = contents(fs::path(package::unpacked) / readme);
		ASSERT_FALSE(text.empty()) << readme;
		if (text.compare(0, bom.size(), bom) == 0)
			text.erase(0, bom.size());
		std::size_t number = 0;
		for (std::size_t start = 0; start < text.size();) {
			auto end = text.find('\n', start);
			if (end == std::string::npos)
				end = text.size();
			auto line = without_cr(text.substr(start, end - start));
			number++;
			// A character of UTF-8 is a byte that continues none.
			auto columns = static_cast<std::size_t>(std::count_if(
			    line.begin(), line.end(), [](char byte) {
				    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
			    }));
			EXPECT_LE(columns, 80u)
			    << readme << ":" << number << ": " << line;
			start = end + 1;
		}
	}
}

bool is_program(const std::string& file)
{
	return std::find(package::programs.begin(), package::programs.end(),
	    file) != package::programs.end();
}

// A text that names a release of the project names this one; only the
// changelog, whose work it is, names the others. The README at the
// package's top names the folder that it lies in.
TEST(Package, TextsNameThisRelease)
{
	const std::regex release(package::name +
	    "[-_ ]([0-9]+(\\.[0-9]+)*)");
	for (const auto& file : package::files) {
		if (is_program(file) ||
		    fs::path(file).stem().string() == "changelog" ||
		    fs::path(file).extension() == ".gz")
			continue;
		const std::string text = contents(fs::path(package::unpacked) / file);
		ASSERT_FALSE(text.empty()) << file;
		for (std::sregex_iterator named(text.begin(), text.end(), release),
		     end; named != end; ++named)
			EXPECT_EQ((*named)[1], package::version)
			    << file << " names " << named->str();
		if (file == package::top + "/README.txt") {
			EXPECT_NE(text.find(package::top), std::string::npos)
			    << file << " does not name its folder, " << package::top;
		}
	}
}

}  // namespace
