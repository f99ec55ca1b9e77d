// ITEMs read against a terminology: the raw forms as before, the
// terminology's names in any case with the declared types, and one warning
// naming the nearest declared key or value for what it does not declare.
#include "ItemParser.h"
#include "ItemTerms.h"
#include "SessionScript.h"

#include "model/ItemTypes.h"
#include "resources/EventTerminology.h"

#include <gtest/gtest.h>

namespace kestrow::cli {
namespace {

namespace res = kestrow::resources;

// The char-array parameters of size 5 accept only four-character literals, so each code is checked
// at compile time; enumerated sets the kTermEnumerated flag.
res::TermParameter Parameter(const char* name, const char (&key)[5], const char (&type)[5], bool enumerated = false)
{
    return res::TermParameter{name, res::MakeFourCode(key), res::MakeFourCode(type), "",
                              static_cast<uint16_t>(enumerated ? res::kTermEnumerated : 0)};
}

// An enumeration value with its name and code; its last field is left empty.
res::TermEnumValue Value(const char* name, const char (&code)[5]) { return {name, res::MakeFourCode(code), ""}; }

// The canvas event as the Kestrow module declares it: 'Left' and 'Rght'
// integers, the other sizes doubles, two enumerations.
res::EventTerminology CanvasTerminology()
{
    res::EventTerminology t;
    t.suite = "Ostrel";
    t.event.name = "Kestrow";
    t.event.parameters = {
        Parameter("Width", "Wdth", "doub"),        Parameter("Height", "Hght", "doub"),
        Parameter("Horizontal", "Hrzn", "ADSt", true), Parameter("Vertical", "Vrtc", "ADSt", true),
        Parameter("Top", "Top ", "doub"),          Parameter("Left", "Left", "long"),
        Parameter("Bottom", "Btom", "doub"),       Parameter("Right", "Rght", "long"),
        Parameter("Units", "RlrU", "RlrU", true),
    };
    // Enumerations are keyed by type code, and the values are listed in the order that warnings
    // print them (pixels, mm, cm, ...).
    t.enumerations = {
        {res::MakeFourCode("RlrU"),
         {Value("pixels", "RrPx"), Value("mm", "RrMm"), Value("cm", "RrCm"), Value("inches", "RrIn"),
          Value("percent", "RrPr"), Value("picas", "RrPi"), Value("points", "RrPt")}},
        {res::MakeFourCode("ADSt"),
         {Value("right", "AdRg"), Value("left", "AdLf"), Value("center", "AdCH"), Value("top", "AdTp"),
          Value("bottom", "AdBt")}},
    };
    return t;
}

class ItemTermsCheck : public ::testing::Test {
protected:
    // Built again for each test from CanvasTerminology.
    ItemTerms terms{CanvasTerminology()};

    // The item read, as FormatItem prints it; the error when refused.
    std::string Read(const std::string& text, std::string* warning = nullptr) const
    {
        const ItemParse parsed = terms.Read(text);
        if (warning) *warning = parsed.warning;
        // Folds both outcomes into one string, the formatted item or "refused: " and the error, so
        // each case compares a single value.
        return parsed.item ? FormatItem(*parsed.item) : "refused: " + parsed.error;
    }
};

// Text in the raw ITEM syntax must give exactly what ParseItem gives, and no warning, even when
// the key is declared with another type.
TEST_F(ItemTermsCheck, RawFormsReadAsBeforeWithoutAWord)
{
    for (const char* text : {"Top=20", "Left=int:10", "Left=10", "Rght=-4.5", "Btom=+3", "Wdth=1e3",
                             "Hrzn=ADSt:AdCH", "Vrtc=ADSt:AdBt", "RlrU=RlrU:RrIn", "Hght=0"}) {
        const ItemParse raw = ParseItem(text);
        ASSERT_TRUE(raw.item) << text;
        std::string warning;
        EXPECT_EQ(Read(text, &warning), FormatItem(*raw.item)) << text;
        EXPECT_EQ(warning, "") << text;
    }
    // The key as typed is the raw form: 'Left' stays a double, as the plug-in writes it.
    EXPECT_EQ(terms.Read("Left=10").item->type, host::itemtype::kFloat);
}

// A name matches whatever its case; a declared long becomes an integer only when the number is
// whole and fits in 32 bits, otherwise it stays a double (10.5, 3e9); enumeration names match
// whatever their case, and a bare code or a raw TYPE:VALUE is accepted under a declared key.
TEST_F(ItemTermsCheck, NamesInAnyCaseTakeTheDeclaredTypeAndCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"top=20", "Top=20"},
        {"TOP=20", "Top=20"},
        {"bottom=-3.25", "Btom=-3.25"},
        {"Bottom=5", "Btom=5"},
        {"width=500", "Wdth=500"},
        {"left=10", "Left=int:10"},
        {"Right=-4", "Rght=int:-4"},
        {"RIGHT=+7", "Rght=int:7"},
        {"left=10.5", "Left=10.5"},             // not whole: kept a double
        {"left=3e9", "Left=3e+09"},             // beyond 32 bits: kept a double
        {"right=-2147483648", "Rght=int:-2147483648"},
        {"units=mm", "RlrU=RlrU:RrMm"},
        {"Units=INCHES", "RlrU=RlrU:RrIn"},
        {"horizontal=center", "Hrzn=ADSt:AdCH"},
        {"Vertical=Bottom", "Vrtc=ADSt:AdBt"},
        {"Hrzn=left", "Hrzn=ADSt:AdLf"},        // a name under a coded key
        {"RlrU=RrPi", "RlrU=RlrU:RrPi"},        // a bare code under its key
        {"units=RlrU:RrPt", "RlrU=RlrU:RrPt"},  // a raw value under a named key
    };
    for (const auto& [text, expected] : cases) {
        // Starts as "unset" so that the check below proves Read clears the warning when there is
        // nothing to warn about.
        std::string warning = "unset";
        EXPECT_EQ(Read(text, &warning), expected) << text;
        EXPECT_EQ(warning, "") << text;
    }
}

// Undeclared keys and values, wrong enumeration types, and types other than the declared one are
// still accepted unchanged, each with one warning that names the nearest declared key or value,
// with its name in parentheses when there is one.
TEST_F(ItemTermsCheck, UndeclaredItemsAreHandedInWithOneWarningNamingTheNearest)
{
    struct Case {
        const char* text;
        const char* item;
        const char* warning;
    };
    const Case cases[] = {
        {"Btm=5", "Btm=5", "item 'Btm=5': the terminology declares no key 'Btm'; did you mean Btom (Bottom)?"},
        {"Wdht=5", "Wdht=5", "item 'Wdht=5': the terminology declares no key 'Wdht'; did you mean Wdth (Width)?"},
        {"lft=int:1", "lft=int:1", "did you mean Left?"},
        {"RlrU=RlrU:RrMn", "RlrU=RlrU:RrMn", "item 'RlrU=RlrU:RrMn': 'RrMn' is not a value of 'RlrU'; did you mean RrMm (mm)?"},
        {"Hrzn=ADSt:Cntr", "Hrzn=ADSt:Cntr", "'Cntr' is not a value of 'ADSt'; did you mean AdCH (center)?"},
        {"units=RlrU:inch", "RlrU=RlrU:inch", "did you mean RrIn (inches)?"},
        {"Hrzn=HrzL:Cntr", "Hrzn=HrzL:Cntr",
         "item 'Hrzn=HrzL:Cntr': Hrzn (Horizontal) takes values of 'ADSt', not 'HrzL'; did you mean ADSt:AdCH (center)?"},
        {"Top=int:5", "Top=int:5", "item 'Top=int:5': Top is declared a double, not an integer"},
        {"top=int:5", "Top=int:5", "Top is declared a double, not an integer"},
        {"Wdth=unit:#Pxl:800", "Wdth=unit:#Pxl:800", "Wdth (Width) is declared a double, not a unit float"},
        {"Left=text:x", "Left=text:x", "Left is declared an integer, not a text"},
        {"RlrU=5", "RlrU=5",
         "RlrU (Units) is declared an enumeration of 'RlrU' (pixels, mm, cm, inches, percent, picas, points), not a double"},
        {"Vrtc=int:1", "Vrtc=int:1", "Vrtc (Vertical) is declared an enumeration of 'ADSt'"},
    };
    for (const auto& c : cases) {
        std::string warning;
        EXPECT_EQ(Read(c.text, &warning), c.item) << c.text;
        EXPECT_NE(warning.find(c.warning), std::string::npos) << c.text << "\n" << warning;
    }
}

// Items that come made (from a recorded action) are checked in the words
// of the typed ITEM's warning, without the ITEM.
TEST_F(ItemTermsCheck, MadeItemsAreCheckedInTheWordsOfTypedOnes)
{
    const std::pair<const char*, bool> cases[] = {
        {"Btm=5", true},           {"RlrU=RlrU:RrMn", true}, {"Hrzn=HrzL:Cntr", true}, {"Top=int:5", true},
        {"Wdth=unit:#Pxl:800", true}, {"RlrU=5", true},      {"Left=text:x", true},    {"Top=20", false},
        {"Left=10", false},        {"Left=int:3", false},    {"RlrU=RlrU:RrMm", false}, {"Hrzn=ADSt:AdCH", false},
    };
    for (const auto& [text, undeclared] : cases) {
        const ItemParse raw = ParseItem(text);
        ASSERT_TRUE(raw.item) << text;
        const ItemParse typed = terms.Read(text);
        const std::string prefix = "item '" + std::string(text) + "': ";
        ASSERT_EQ(typed.warning.empty(), !undeclared) << text << typed.warning;
        // The warning for typed text minus its "item '<text>': " prefix must equal Check's result
        // for the same item parsed raw, and both are empty for declared items.
        const std::string expected = undeclared ? typed.warning.substr(prefix.size()) : "";
        if (undeclared) {
            ASSERT_EQ(typed.warning.rfind(prefix, 0), 0u) << typed.warning;
        }
        EXPECT_EQ(terms.Check(*raw.item), expected) << text;
    }
}

// Text that cannot become an item, because it is neither a code nor a declared name or its number
// or syntax is bad, is refused; the error begins "bad item '<text>': " and, where it can, names
// the nearest match.
TEST_F(ItemTermsCheck, WhatCannotBeAnItemIsRefusedNamingTheNearest)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bottm=5", "'Bottm' is neither a key nor a name the terminology declares; did you mean Btom (Bottom)?"},
        {"horizontl=center", "did you mean Hrzn (Horizontal)?"},
        {"units=inch", "'inch' is not a value of RlrU (Units); did you mean RrIn (inches)?"},
        {"horizontal=centre", "did you mean AdCH (center)?"},
        {"Hrzn=AdCh", "did you mean AdCH (center)?"},  // codes keep their case
        {"top=abc", "'abc' is not a finite decimal number"},
        {"left=1.5x", "'1.5x' is not a finite decimal number"},
        {"Top=nan", "'nan' is not a finite decimal number"},
        {"Top", "expected KEY=VALUE"},
        {"=5", "key '' must be one to four printable characters"},
    };
    for (const auto& [text, why] : cases) {
        const std::string read = Read(text);
        EXPECT_EQ(read.rfind("refused: bad item '" + std::string(text) + "': ", 0), 0u) << text << "\n" << read;
        EXPECT_NE(read.find(why), std::string::npos) << text << "\n" << read;
    }
}

// Matching ignores case, blanks, hyphens and underscores; when two names fold to the same form,
// each exact name still reads but the folded form matches neither and is refused.
TEST(ItemTermsNames, NamesOfSeveralWordsReadWithOrWithoutBlanksUnlessAmbiguous)
{
    res::EventTerminology t;
    t.event.parameters = {Parameter("Canvas Width", "CnvW", "doub"), Parameter("Top Margin", "TpMr", "doub"),
                          Parameter("Top-Margin", "TpM2", "doub"), Parameter("Anchor", "Anch", "Anch", true)};
    t.enumerations = {{res::MakeFourCode("Anch"), {Value("top left", "TpLf"), Value("top right", "TpRg")}}};
    const ItemTerms terms(t);
    const std::pair<const char*, const char*> cases[] = {
        {"Canvas Width=5", "CnvW=5"}, {"canvas width=5", "CnvW=5"}, {"canvaswidth=5", "CnvW=5"},
        {"canvas-width=5", "CnvW=5"}, {"CANVAS_WIDTH=5", "CnvW=5"}, {"anchor=top right", "Anch=Anch:TpRg"},
        {"anchor=TopLeft", "Anch=Anch:TpLf"},
        // Two names fold alike: each whole name still reads, the folded form does not.
        {"top margin=1", "TpMr=1"}, {"TOP-MARGIN=1", "TpM2=1"},
    };
    for (const auto& [text, expected] : cases) {
        const ItemParse parsed = terms.Read(text);
        ASSERT_TRUE(parsed.item) << text << ": " << parsed.error;
        EXPECT_EQ(FormatItem(*parsed.item), expected) << text;
        EXPECT_EQ(parsed.warning, "") << text;
    }
    const ItemParse ambiguous = terms.Read("topmargin=1");
    EXPECT_FALSE(ambiguous.item);
    EXPECT_NE(ambiguous.error.find("'topmargin' is neither a key nor a name"), std::string::npos) << ambiguous.error;
}

TEST_F(ItemTermsCheck, DescriptorsCollectOneWarningPerItemInOrder)
{
    // "top" and "Top" are the same key, so the items are Top, Btm, RlrU and Left, with Top
    // replaced in place by 3; only Btm and the RrMn value warn.
    const DescriptorParse parsed = BuildDescriptor({"top=1", "Btm=2", "Top=3", "RlrU=RlrU:RrMn", "left=4"}, false, &terms);
    ASSERT_TRUE(parsed.descriptor) << parsed.error;
    ASSERT_EQ(parsed.warnings.size(), 2u);
    EXPECT_NE(parsed.warnings[0].find("'Btm=2'"), std::string::npos);
    EXPECT_NE(parsed.warnings[1].find("'RlrU=RlrU:RrMn'"), std::string::npos);
    // The name and the code are one key: the later item replaces the earlier in place.
    const auto& items = parsed.descriptor->Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(FormatItem(items[0]), "Top=3");
    EXPECT_EQ(FormatItem(items[3]), "Left=int:4");

    // One refused item gives an error and drops the warnings already collected.
    const DescriptorParse refused = BuildDescriptor({"Btm=2", "Bottm=2"}, false, &terms);
    EXPECT_FALSE(refused.descriptor);
    EXPECT_TRUE(refused.warnings.empty()) << "an error supersedes the warnings";
    EXPECT_NE(refused.error.find("Bottm=2"), std::string::npos);
}

// Items on play lines and on dialog lines are read through the terminology, and each warning is
// prefixed with the source name and line ("s:2: "); the four steps are document, play, dialog and
// play --empty.
TEST_F(ItemTermsCheck, SessionPlayLinesAndDialogBlocksAreCheckedTheSameWay)
{
    const SessionParse parse = ParseSession("document 100x50\n"
                                            "play top=20 Btm=5\n"
                                            "dialog units=mm Hrzn=HrzL:Cntr\n"
                                            "  click ok\n"
                                            "end\n"
                                            "play --empty\n",
                                            "s", &terms);
    ASSERT_EQ(parse.error, "");
    ASSERT_EQ(parse.steps.size(), 4u);
    EXPECT_EQ(FormatItem(parse.steps[1].descriptor->Items()[0]), "Top=20");
    EXPECT_EQ(FormatItem(parse.steps[2].descriptor->Items()[0]), "RlrU=RlrU:RrMm");
    ASSERT_EQ(parse.warnings.size(), 2u);
    EXPECT_EQ(parse.warnings[0].rfind("s:2: item 'Btm=5': ", 0), 0u) << parse.warnings[0];
    EXPECT_EQ(parse.warnings[1].rfind("s:3: item 'Hrzn=HrzL:Cntr': ", 0), 0u) << parse.warnings[1];
    EXPECT_TRUE(parse.itemsGiven);

    // itemsGiven stays false when no line gives an item: a bare play, play --empty and a call
    // line.
    EXPECT_FALSE(ParseSession("play\nplay --empty\ncall a b\n", "s", &terms).itemsGiven);
    const SessionParse bad = ParseSession("play Btm=5\nplay units=inch\n", "s", &terms);
    EXPECT_EQ(bad.error.rfind("s:2: bad item 'units=inch'", 0), 0u) << bad.error;
    EXPECT_TRUE(bad.warnings.empty());
}

}  // namespace
}  // namespace kestrow::cli
