// SPDX-License-Identifier: MIT
#include "platform/HandlerGuard.h"

#include "core/Exceptions.h"
#include "tests/support/TErrorBoxRecorder.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Checks that Guarded keeps whatever a handler throws from reaching its caller and turns it into
// one error box. Each test runs a small handler through it and reads the outcome from the
// recorder. The thrown objects and the texts they must produce are listed as parameters of a
// single test.
class HandlerGuardTest : public testing::Test {
protected:
    HandlerGuardTest() { QGuiApplication::setApplicationDisplayName("Orbilux"); }

    TErrorBoxRecorder boxes_;
};

struct TEscapeCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::function<void()> Throw;
    QString Text;
};

// Found by GoogleTest through the type's namespace; otherwise a failure would print the struct as
// raw bytes.
void PrintTo(const TEscapeCase& escape, std::ostream* out) {
    *out << escape.Name;
}

class HandlerGuardEscape : public HandlerGuardTest,
                           public testing::WithParamInterface<TEscapeCase> {};

TEST_P(HandlerGuardEscape, EndsTheHandlerThereShowsOneBoxAndReturns) {
    // Stays false only if the throw really left the handler at that point and Guarded did not
    // resume it.
    bool reachedTheEnd = false;
    Guarded([&] {
        GetParam().Throw();
        reachedTheEnd = true;
    });

    EXPECT_FALSE(reachedTheEnd);
    const std::vector<TShownBox>& shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Caption, "Orbilux");
    EXPECT_EQ(shown[0].Text, GetParam().Text);
}

// A message gets a full stop unless it is empty or already ends in one or in a bracket. Its bytes
// are taken as UTF-8. Objects outside the program's own Exception family still give a box, but
// with an empty text, so "boom" does not appear.
INSTANTIATE_TEST_SUITE_P(
    Objects, HandlerGuardEscape,
    testing::Values(
        TEscapeCase{"ConversionError",
                    [] { throw EConvertError("'abc' is not a valid floating point value"); },
                    "'abc' is not a valid floating point value."},
        TEscapeCase{"EmptyQuotes",
                    [] { throw EConvertError("'' is not a valid floating point value"); },
                    "'' is not a valid floating point value."},
        TEscapeCase{"Overflow", [] { throw EOverflow(); }, "Floating point overflow."},
        TEscapeCase{"EndsInFullStop", [] { throw Exception("Stopped."); }, "Stopped."},
        TEscapeCase{"EndsInBracket", [] { throw Exception("Stopped (runaway)"); },
                    "Stopped (runaway)"},
        TEscapeCase{"EmptyMessage", [] { throw Exception(""); }, ""},
        TEscapeCase{"NonAsciiMessage", [] { throw Exception("Wert ungültig"); },
                    QString::fromUtf8("Wert ungültig.")},
        TEscapeCase{"StandardException", [] { throw std::runtime_error("boom"); }, ""},
        TEscapeCase{"NotAnException", [] { throw 42; }, ""}),
    [](const testing::TestParamInfo<TEscapeCase>& info) { return info.param.Name; });

TEST_F(HandlerGuardTest, AHandlerThatThrowsNothingRunsToItsEndWithoutABox) {
    bool ran = false;
    Guarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(HandlerGuardTest, ABoxThatFailsItselfDoesNotEscapeEither) {
    // The recorder notes the box before it calls this, which is why the box is still counted below
    // although showing it failed.
    boxes_.WhileShown([] { throw std::bad_alloc(); });
    // Anything that escaped here would end the program: the guard is noexcept.
    Guarded([] { throw Exception("First"); });
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].Text, "First.");
}

} // namespace
