// kestrow resources, run as a user runs it: the JSON lists what the module
// declares, and a broken module gives one line on stderr and a failure.
#include "CommandRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using kestrow::test::Outcome;

// Runs the built command with args and returns its exit status and both output streams.
Outcome RunKestrow(const std::vector<std::string>& args) { return kestrow::test::Run(KESTROW_COMMAND, args); }

TEST(ResourcesCommand, ListsTheModulesDeclarationsAsJson)
{
    // The module path must come back unchanged in the JSON's module field.
    const Outcome run = RunKestrow({"resources", "--json", "--module", KESTROW_MODULE_FILE});
    ASSERT_EQ(run.exit, 0) << run.err;
    const nlohmann::json d = nlohmann::json::parse(run.out);
    EXPECT_EQ(d["module"], KESTROW_MODULE_FILE);
    EXPECT_EQ(d["plugin"]["kind"], "8LIZ");
    EXPECT_EQ(d["plugin"]["menuText"], "&Kestrow...");
    EXPECT_EQ(d["plugin"]["entryPoint"], "PluginMain");
    EXPECT_EQ(d["plugin"]["version"], "1.0");

    std::vector<std::string> parameters;
    for (const auto& p : d["terminology"]["event"]["parameters"])
        parameters.push_back(p["name"].get<std::string>() + "=" + p["key"].get<std::string>());
    // Parameters appear in declaration order, each as name=key. Keys are four characters, so Top
    // carries a trailing space.
    EXPECT_EQ(parameters, (std::vector<std::string>{"Width=Wdth", "Height=Hght", "Horizontal=Hrzn", "Vertical=Vrtc",
                                                    "Top=Top ", "Left=Left", "Bottom=Btom", "Right=Rght",
                                                    "Units=RlrU"}));
    ASSERT_EQ(d["terminology"]["enumerations"].size(), 2u);
    // The fifth value of the first of the two enumerations.
    EXPECT_EQ(d["terminology"]["enumerations"][0]["values"][4]["name"], "percent");
    EXPECT_EQ(d["terminology"]["enumerations"][0]["values"][4]["code"], "RrPr");

    ASSERT_EQ(d["dialogs"].size(), 2u);
    EXPECT_EQ(d["dialogs"][0]["id"], 16000);
    EXPECT_EQ(d["dialogs"][0]["items"].size(), 50u);
    EXPECT_EQ(d["dialogs"][1]["id"], 18000);
    // Item 6 of dialog 18000 is an edit field numbered 18002 with a tab stop.
    const auto& webAddress = d["dialogs"][1]["items"][6];
    EXPECT_EQ(webAddress["kind"], "edit field");
    EXPECT_EQ(webAddress["number"], 18002);
    EXPECT_EQ(webAddress["tabStop"], true);
    // There are 17 icon groups; the ninth is group 130, with two images.
    EXPECT_EQ(d["icons"].size(), 17u);
    EXPECT_EQ(d["icons"][8]["id"], 130);
    EXPECT_EQ(d["icons"][8]["images"].size(), 2u);
}

TEST(ResourcesCommand, ABrokenModuleFailsWithOneLineNamingIt)
{
    std::ifstream in(KESTROW_MODULE_FILE, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = ::testing::TempDir() + "kestrow_truncated_module.so";
    // Only the first half of the module is written, so reading it must fail as truncated.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    const Outcome run = RunKestrow({"resources", "--module", path});
    // The file is removed right after the run, before any check, so it is left behind even when an
    // expectation fails.
    std::remove(path.c_str());
    EXPECT_EQ(run.exit, 2);
    // rfind with position 0 checks that stderr starts with this text.
    EXPECT_EQ(run.err.rfind("kestrow: cannot read module " + path + ": the file is truncated", 0), 0u) << run.err;
    // The error takes exactly one line, and stdout stays empty.
    EXPECT_EQ(kestrow::test::Lines(run.err), 1u) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
