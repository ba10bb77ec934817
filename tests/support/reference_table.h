// The one reader of the reference tables in tests/data: every table is a
// text file of rows whose fields are separated by blanks or commas (the .csv
// tables), with '#' comment lines and blank lines. Each test gives the
// fields their meaning; numbers are read with strtod, so decimal and
// hexadecimal floats, inf and nan all come through.
//
// Header-only: test programs are built with ZOR_TEST_DATA_DIR naming
// tests/data.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#ifndef ZOR_TEST_DATA_DIR
#error "tests/support/reference_table.h needs ZOR_TEST_DATA_DIR (set by tests/CMakeLists.txt)"
#endif

namespace zor::test {

// One row of a table: its fields in order and its line number in the file.
struct TableRow {
    int line = 0;
    std::vector<std::string> fields;

    std::size_t size() const { return fields.size(); }
    const std::string &text(std::size_t i) const { return fields.at(i); }
    double real(std::size_t i) const { return std::strtod(fields.at(i).c_str(), nullptr); }
    long integer(std::size_t i) const { return std::strtol(fields.at(i).c_str(), nullptr, 10); }
};

// The rows of tests/data/<file>. A table that cannot be opened adds a test
// failure and gives no rows.
inline std::vector<TableRow> read_reference_table(const std::string &file) {
    std::vector<TableRow> rows;
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/" + file);
    if (!in) {
        ADD_FAILURE() << "reference table " << file << " cannot be read";
        return rows;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        TableRow row;
        row.line = number;
        std::string field;
        for (const char ch : line) {
            if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
                if (!field.empty()) row.fields.push_back(field);
                field.clear();
            } else {
                field.push_back(ch);
            }
        }
        if (!field.empty()) row.fields.push_back(field);
        if (!row.fields.empty()) rows.push_back(row);
    }
    return rows;
}

}  // namespace zor::test
