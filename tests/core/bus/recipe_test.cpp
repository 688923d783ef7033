// SPDX-License-Identifier: GPL-3.0-or-later
// The commissioning recipe: the documented form is read as written, anything else is refused
// with the field it concerns.

#include "core/bus/recipe.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = bus::RecipeOutcome::Kind;

// Recipe texts go through parseRecipe, which gives either a filled recipe with Kind::Ok or the
// kind of refusal without one. The rates on offer are passed in as a predicate, so the verdict on
// a baud depends on this function. Accepted forms are checked field by field, with the defaults
// for fields left out; most refusals run from a table with one JSON text per case. Repeated keys
// and oversized input have tests of their own.
bool windowRates(int rate)
{
    return rate == 4800 || rate == 9600 || rate == 14400 || rate == 19200;
}

bus::RecipeOutcome parse(const char* json)
{
    return bus::parseRecipe(QByteArray(json), windowRates);
}

TEST(Recipe, TheDocumentedExampleIsReadAsWritten)
{
    const bus::RecipeOutcome outcome = parse(R"({ "baud": 9600, "address": {"next_free_from": 10},
                   "parameters": {"2": "1.000", "3": "0.000", "22": "19617", "23": "8688"},
                   "verify": {"moisture": [0, 100], "temperature": [-20, 60]},
                   "record": "commissioned.jsonl" })");
    // The recipe is dereferenced below and a refusal carries none, so the test has to end here if
    // the kind is wrong.
    ASSERT_EQ(outcome.kind, Kind::Ok);
    const bus::Recipe& r = *outcome.recipe;
    EXPECT_EQ(r.baud, 9600);
    // 0 means that no fixed address was given. It cannot be mistaken for a request, as an address
    // of 0 in the file is refused.
    EXPECT_EQ(r.address, 0);
    EXPECT_EQ(r.nextFreeFrom, 10);
    ASSERT_EQ(r.parameters.size(), 4u);
    // In register order, whatever order the object keeps its keys in.
    const int regs[] = {2, 3, 22, 23};
    const char* texts[] = {"1.000", "0.000", "19617", "8688"};
    // Sorted as text the keys would come as 2, 22, 23, 3, so this checks an order by number. The
    // value texts stay as typed: 1.000 does not become 1.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.parameters[i].reg, regs[i]);
        EXPECT_EQ(r.parameters[i].text, QString::fromLatin1(texts[i]));
    }
    ASSERT_TRUE(r.moisture && r.temperature);
    EXPECT_EQ(r.moisture->low, 0.0);
    EXPECT_EQ(r.moisture->high, 100.0);
    EXPECT_EQ(r.temperature->low, -20.0);
    EXPECT_EQ(r.temperature->high, 60.0);
    EXPECT_EQ(r.recordPath, QStringLiteral("commissioned.jsonl"));
}

// A probe's setup for its replacement: each sensor keeps the address it has.
TEST(Recipe, KeepLeavesEachSensorAtItsAddress)
{
    const bus::RecipeOutcome outcome = parse(R"({"address": "keep", "parameters": {"4": "-0.001"}})");
    ASSERT_EQ(outcome.kind, Kind::Ok);
    // Keeping has a flag of its own, and both address fields stay 0 beside it.
    EXPECT_TRUE(outcome.recipe->keepAddress);
    EXPECT_EQ(outcome.recipe->address, 0);
    EXPECT_EQ(outcome.recipe->nextFreeFrom, 0);
    EXPECT_FALSE(parse(R"({"address": 12})").recipe->keepAddress);
    // The word is matched with its case.
    EXPECT_EQ(parse(R"({"address": "Keep"})").kind, Kind::BadAddress);
}

TEST(Recipe, OnlyTheAddressIsNeeded)
{
    const bus::RecipeOutcome outcome = parse(R"({"address": 12})");
    ASSERT_EQ(outcome.kind, Kind::Ok);
    EXPECT_EQ(outcome.recipe->address, 12);
    // A recipe without a baud gets 9600; limits left out stay empty instead of becoming a widest
    // range.
    EXPECT_EQ(outcome.recipe->baud, 9600);
    EXPECT_TRUE(outcome.recipe->parameters.empty());
    EXPECT_FALSE(outcome.recipe->moisture || outcome.recipe->temperature);
    EXPECT_TRUE(outcome.recipe->recordPath.isEmpty());
}

// One refused text. A nullptr detail leaves the outcome's detail unchecked.
struct BadCase
{
    const char* name;
    const char* json;
    Kind kind;
    const char* detail; // what the refusal names, when it names something
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadRecipe : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadRecipe, IsRefusedWithTheFieldItConcerns)
{
    const bus::RecipeOutcome outcome = parse(GetParam().json);
    EXPECT_EQ(outcome.kind, GetParam().kind);
    // A refusal must not hand out the part read so far.
    EXPECT_FALSE(outcome.recipe);
    if (GetParam().detail) {
        EXPECT_EQ(outcome.detail, QString::fromUtf8(GetParam().detail));
    }
}

// A plain TEST that shares the suite's name but not its fixture, so it has no GetParam(). In the
// second text "moisture" is no register number, which is why the check is for any kind but
// KeyTwice and not for Ok.
TEST(BadRecipe, AKeyTwiceIsNamedWithTheLineOfItsSecondPlace)
{
    const bus::RecipeOutcome outcome =
        parse("{\"address\": 1,\n \"verify\": {\"moisture\": [0, 100],\n \"temperature\": [0, 1],\n"
              " \"moisture\": [5, 6]}}");
    EXPECT_EQ(outcome.kind, Kind::KeyTwice);
    EXPECT_EQ(outcome.detail, QStringLiteral("moisture"));
    EXPECT_EQ(outcome.offset, 4);
    // The same key in two objects, and a key's text as a value, are no repeat.
    EXPECT_TRUE(parse(R"({"address": {"next_free_from": 3}, "record": "address",)"
                      R"( "verify": {"moisture": [0, 1]}, "parameters": {"moisture": "1"}})")
                    .kind != Kind::KeyTwice);
}

// Neighbouring cases keep the kinds apart. 9600.5 must not be cut to 9600, and 1e400 does not fit
// a double, so it fails as JSON before the address rule is reached. The keys 3 and 03 differ as
// text and pass the repeated-key check, yet both mean register 3, which gives ParameterTwice. The
// escape in KeyTwiceWrittenWithAnEscape is the letter a, so keys have to be compared after
// decoding. Unknown fields are named together in one refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipe,
    ::testing::Values(
        BadCase{"Empty", "", Kind::NotJson, nullptr},
        BadCase{"CutShort", R"({"address": 1)", Kind::NotJson, nullptr},
        BadCase{"Array", "[1]", Kind::NotAnObject, nullptr},
        BadCase{"UnknownField", R"({"address": 1, "adress": 2, "bauds": 3})", Kind::UnknownFields,
                "adress, bauds"},
        BadCase{"BaudAsText", R"({"address": 1, "baud": "9600"})", Kind::BadBaud, nullptr},
        BadCase{"BaudNotOffered", R"({"address": 1, "baud": 9601})", Kind::BadBaud, nullptr},
        BadCase{"BaudFraction", R"({"address": 1, "baud": 9600.5})", Kind::BadBaud, nullptr},
        BadCase{"NoAddress", R"({"baud": 9600})", Kind::NoAddress, nullptr},
        BadCase{"AddressZero", R"({"address": 0})", Kind::BadAddress, nullptr},
        BadCase{"Address248", R"({"address": 248})", Kind::BadAddress, nullptr},
        BadCase{"AddressText", R"({"address": "10"})", Kind::BadAddress, nullptr},
        BadCase{"AddressNull", R"({"address": null})", Kind::BadAddress, nullptr},
        BadCase{"NextFreeHuge", R"({"address": {"next_free_from": 1e400}})", Kind::NotJson, nullptr},
        BadCase{"NextFreeOut", R"({"address": {"next_free_from": 300}})", Kind::BadAddress, nullptr},
        BadCase{"NextFreeExtraKey", R"({"address": {"next_free_from": 3, "to": 9}})", Kind::BadAddress,
                nullptr},
        BadCase{"OtherRule", R"({"address": {"first_free": 3}})", Kind::BadAddress, nullptr},
        BadCase{"ParametersList", R"({"address": 1, "parameters": ["2"]})", Kind::ParametersNoObject,
                nullptr},
        BadCase{"MeasurementRegister", R"({"address": 1, "parameters": {"0": "1"}})", Kind::NotAParameter,
                "0"},
        BadCase{"RegisterPastTheRows", R"({"address": 1, "parameters": {"24": "1"}})", Kind::NotAParameter,
                "24"},
        BadCase{"RegisterWithSign", R"({"address": 1, "parameters": {"+2": "1"}})", Kind::NotAParameter,
                "+2"},
        BadCase{"RegisterName", R"({"address": 1, "parameters": {"LA": "1"}})", Kind::NotAParameter, "LA"},
        BadCase{"ValueAsNumber", R"({"address": 1, "parameters": {"2": 1.0}})", Kind::ParameterNotText,
                nullptr},
        BadCase{"ValueNoNumber", R"({"address": 1, "parameters": {"2": "one"}})", Kind::ParameterRefused,
                "one"},
        BadCase{"ValueTooLow", R"({"address": 1, "parameters": {"22": "-40000"}})", Kind::ParameterRefused,
                "-40000"},
        // The JSON reader keeps the last of two equal keys: the recipe would not be what it says.
        BadCase{"AddressTwice", "{\"address\": 10,\n \"address\": 20}", Kind::KeyTwice, "address"},
        BadCase{"ParameterKeyTwice", R"({"address": 1, "parameters": {"2": "1.000", "2": "2.000"}})",
                Kind::KeyTwice, "2"},
        BadCase{"KeyTwiceWrittenWithAnEscape", R"({"address": 1, "\u0061ddress": 2})", Kind::KeyTwice,
                "address"},
        BadCase{"RegisterTwice", R"({"address": 1, "parameters": {"3": "1", "03": "2"}})",
                Kind::ParameterTwice, nullptr},
        BadCase{"VerifyList", R"({"address": 1, "verify": [0, 100]})", Kind::BadVerify, nullptr},
        BadCase{"VerifyUnknown", R"({"address": 1, "verify": {"humidity": [0, 1]}})", Kind::BadVerify,
                nullptr},
        BadCase{"LimitsBackwards", R"({"address": 1, "verify": {"moisture": [60, 10]}})", Kind::BadLimits,
                "moisture"},
        BadCase{"LimitsThree", R"({"address": 1, "verify": {"temperature": [1, 2, 3]}})", Kind::BadLimits,
                "temperature"},
        BadCase{"LimitsText", R"({"address": 1, "verify": {"temperature": ["1", 2]}})", Kind::BadLimits,
                "temperature"},
        BadCase{"RecordEmpty", R"({"address": 1, "record": ""})", Kind::BadRecord, nullptr},
        BadCase{"RecordNumber", R"({"address": 1, "record": 5})", Kind::BadRecord, nullptr}));

TEST(Recipe, ALargeFileIsRefusedUnread)
{
    // Well-formed JSON with a valid address, so that its size is the reason for the refusal.
    QByteArray json = R"({"address": 1, "record": ")";
    // The filler alone is kLargestRecipe bytes long; the text around it takes the whole past the
    // limit.
    json += QByteArray(bus::kLargestRecipe, 'x');
    json += "\"}";
    EXPECT_EQ(bus::parseRecipe(json, windowRates).kind, Kind::TooLarge);
}

} // namespace
