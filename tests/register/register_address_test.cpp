// SPDX-License-Identifier: GPL-3.0-or-later
// A server register's connection as messages show it: never with its password.

#include <gtest/gtest.h>

#include "register/register_database.h"
#include "support/qt_printers.h"

namespace {

TEST(RegisterAddress, PasswordsAreNotShown) {
    const struct {
        const char* conninfo;
        const char* shown;
    } cases[] = {
        {"host=db dbname=drawings", "host=db dbname=drawings"},
        {"host=db password=s3cret dbname=drawings", "host=db password=*** dbname=drawings"},
        {"password = 'two words' host=db", "password = *** host=db"},
        {"postgresql://kim:s3cret@db.example.com/drawings",
         "postgresql://kim:***@db.example.com/drawings"},
        {"postgresql://kim@db.example.com:5433/drawings",
         "postgresql://kim@db.example.com:5433/drawings"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reg::printableConninfo(c.conninfo), QString(c.shown)) << c.conninfo;
    }
}

}  // namespace
