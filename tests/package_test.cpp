// What a user gets from the package, once unpacked: its files and what
// they say. The suites run its programs.
#include "package.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string_view>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file)
{
	std::ifstream in(file, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), {}};
}

// The lines of a text file.
std::vector<std::string> lines_of(const fs::path& file)
{
	std::ifstream in(file);
	std::vector<std::string> lines;
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

// The files that must go with a library: Debian's copyright file of its
// package, and the full text of each GNU licence that its licence names,
// which the copyright file only points to.
std::vector<fs::path> notices_of(const std::string& library,
    const std::string& licence)
{
	std::vector<fs::path> files = {
	    fs::path("/usr/share/doc") / library / "copyright"};
	const std::regex gnu("(^|[ (])(L?GPL-[0-9.]+)");
	for (std::sregex_iterator id(licence.begin(), licence.end(), gnu), end;
	     id != end; ++id) {
		std::string name = (*id)[2];
		if (name.size() > 2 && name.compare(name.size() - 2, 2, ".0") == 0)
			name.erase(name.size() - 2);
		fs::path text = fs::path("/usr/share/common-licenses") / name;
		if (std::find(files.begin(), files.end(), text) == files.end())
			files.push_back(text);
	}
	return files;
}

// The notices are one text, or a folder.
bool is_one_text(const std::string& notices)
{
	return fs::path(notices).extension() == ".txt";
}

// The libraries whose code the programs carry, as the link record says:
// each once, with the licences of all that the programs take of it. A
// row names a program, how its link used an input, the input, the
// members it took of it, then the package that holds it, its
// architecture, version, source and its version, and the licence of
// what the program takes of it.
std::vector<std::pair<std::string, std::string>> carried_libraries()
{
	std::vector<std::pair<std::string, std::string>> libraries;
	for (const auto& row : lines_of(package::record)) {
		if (row.empty() || row[0] == '#')
			continue;
		std::vector<std::string> fields;
		std::string field;
		std::istringstream cells(row);
		while (std::getline(cells, field, '\t'))
			fields.push_back(field);
		EXPECT_EQ(fields.size(), 10u) << row;
		if (fields.size() != 10 ||
		    (fields[1] != "object" && fields[1] != "member"))
			continue;
		auto library = std::find_if(libraries.begin(), libraries.end(),
		    [&](const auto& l) { return l.first == fields[4]; });
		if (library == libraries.end())
			libraries.emplace_back(fields[4], fields[9]);
		else
			library->second += " AND " + fields[9];
	}
	return libraries;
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
	// A folder of notices for each library, where they are no one text.
	if (!package::record.empty() && !is_one_text(package::notices)) {
		const auto libraries = carried_libraries();
		ASSERT_FALSE(libraries.empty()) << package::record;
		for (const auto& [library, licence] : libraries)
			for (const auto& file : notices_of(library, licence))
				expected.push_back(package::notices + "/" + library + "/" +
				    file.filename().string());
	}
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
TEST(Package, TextsAreWrittenForNotepad)
{
	if (package::texts.empty())
		GTEST_SKIP() << "this package holds its texts as they are";
	const std::string bom = "\xEF\xBB\xBF";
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

// Each library that the link record says the programs carry has its
// notices in the package: in a folder of its own, or all in one text.
TEST(Package, CarriesTheNoticesOfEachLibraryItsProgramsAreLinkedWith)
{
	if (package::record.empty())
		GTEST_SKIP() << "this package's programs carry no library";
	const auto libraries = carried_libraries();
	ASSERT_FALSE(libraries.empty()) << package::record;

	const fs::path notices = fs::path(package::unpacked) / package::notices;
	const bool one_text = is_one_text(package::notices);
	const std::string all = one_text ? without_cr(contents(notices)) : "";
	for (const auto& [library, licence] : libraries)
		for (const auto& file : notices_of(library, licence)) {
			const std::string words = without_cr(contents(file));
			ASSERT_FALSE(words.empty()) << file;
			if (one_text) {
				EXPECT_NE(all.find(words), std::string::npos)
				    << package::notices << " lacks " << file << ", for "
				    << library;
			} else {
				EXPECT_EQ(contents(notices / library / file.filename()),
				    words)
				    << package::notices << " lacks " << file << ", for "
				    << library;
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
