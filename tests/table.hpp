// Rows of the case tables: what is typed, and what must come of it.
#pragma once

#include "program.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace program {

struct Row {
	std::string input;
	std::string expected;
	std::string name = {};	// for inputs too long to name a test after
};

inline void PrintTo(const Row& row, std::ostream* os)
{
	*os << testing::PrintToString(row.input.substr(0, 80));
}

// Names each test after its row's input, unless the row names itself.
inline std::string row_name(const testing::TestParamInfo<Row>& info)
{
	return info.param.name.empty() ? case_name(info.param.input)
	                               : info.param.name;
}

}  // namespace program
