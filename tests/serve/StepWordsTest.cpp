// A recorded step in the words of the Actions panel.
#include "serve/StepWords.h"

#include <gtest/gtest.h>

namespace kestrow::test {
namespace {

// Packs four characters into a FourCode with the first in the top byte, so "Top " becomes
// 0x546F7020; the uint8_t cast stops a byte above 0x7F from sign-extending over the other bytes,
// and the array type admits only four-character literals.
constexpr FourCode Code(const char (&text)[5])
{
    return (FourCode(uint8_t(text[0])) << 24) | (FourCode(uint8_t(text[1])) << 16) | (FourCode(uint8_t(text[2])) << 8) |
           FourCode(uint8_t(text[3]));
}

resources::TermParameter Parameter(const char* name, FourCode key, FourCode type)
{
    resources::TermParameter parameter;
    parameter.name = name;
    parameter.key = key;
    parameter.type = type;
    return parameter;
}

resources::TermEnumValue Value(const char* name, FourCode code)
{
    resources::TermEnumValue value;
    value.name = name;
    value.code = code;
    return value;
}

// Three named parameters and one enumeration whose code, RlrU, is also the Units parameter's type,
// naming only two values; Btom, Rght and RrIn are left out so the fallback to codes can be seen.
resources::EventTerminology Terms()
{
    resources::EventTerminology terms;
    terms.event.name = "Kestrow";
    terms.event.parameters = {Parameter("Top", Code("Top "), Code("doub")), Parameter("Left", Code("Left"), Code("long")),
                              Parameter("Units", Code("RlrU"), Code("RlrU"))};
    resources::TermEnumeration units;
    units.code = Code("RlrU");
    units.values = {Value("pixels", Code("RrPx")), Value("mm", Code("RrMm"))};
    terms.enumerations = {units};
    return terms;
}

TEST(StepWords, ItemsReadByTheirTerminologyNamesAndCodesOtherwise)
{
    host::Descriptor step;
    step.PutFloat(Code("Top "), 20);
    step.PutInteger(Code("Left"), 10);
    step.PutEnumerated(Code("RlrU"), Code("RlrU"), Code("RrMm"));
    step.PutFloat(Code("Btom"), 2.5);                             // a key the terminology lacks
    // The expected words keep Units in its first place but with RrIn, so a second put under a key
    // replaces its value where it stands.
    step.PutEnumerated(Code("RlrU"), Code("RlrU"), Code("RrIn"));  // replaces the unit with one it lacks
    step.PutUnitFloat(Code("Rght"), Code("#Pxl"), 4);
    const resources::EventTerminology terms = Terms();
    const std::pair<const resources::EventTerminology*, const char*> cases[] = {
        {&terms, "Top 20, Left 10, Units RrIn, Btom 2.5, Rght 4 #Pxl"},
        {nullptr, "Top 20, Left 10, RlrU RrIn, Btom 2.5, Rght 4 #Pxl"},
    };
    // Without a terminology every key and enumerated value reads as its code; 20 prints without a
    // fraction, and a unit float is followed by its unit's code.
    for (const auto& [given, words] : cases) EXPECT_EQ(serve::StepWords(step, given), words);

    host::Descriptor named;
    named.PutEnumerated(Code("RlrU"), Code("RlrU"), Code("RrMm"));
    // A value the enumeration names reads by that name, and an empty descriptor gives no words.
    EXPECT_EQ(serve::StepWords(named, &terms), "Units mm");
    EXPECT_EQ(serve::StepWords(host::Descriptor(), &terms), "");
}

}  // namespace
}  // namespace kestrow::test
