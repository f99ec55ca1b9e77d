// kestrow run as a program with a dialog script: the interactive run's
// report and exit status, steps the dialog refuses, session dialog blocks,
// the About box, and the pictures --render and a render step write.
#include "CommandRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#ifdef KESTROW_COMMAND_RENDERS
#include "render/Picture.h"
#endif

namespace {

using kestrow::test::Outcome;
using kestrow::test::TempPath;
using kestrow::test::WriteTemp;

// Runs the built kestrow program with the given arguments and collects its exit status, standard
// output and standard error.
Outcome Kestrow(const std::vector<std::string>& args) { return kestrow::test::Run(KESTROW_COMMAND, args); }

// Linear search of a reported dialog's items by id; it gives null when none matches, so callers
// assert before dereferencing.
const nlohmann::json* FindItem(const nlohmann::json& dialog, int id)
{
    for (const auto& item : dialog["items"])
        if (item["id"] == id) return &item;
    return nullptr;
}

TEST(DialogCommand, PlayWithAScriptReportsTheRunAndTheDialogState)
{
    // Three steps: two typed margins and a click on ok, which ends the dialog with result 1.
    const std::string script = WriteTemp("margins.txt", "type top 20\ntype left 10\nclick ok\n");
    const Outcome outcome = Kestrow({"play", "--doc", "1000x500", "--json", "--dialog", script});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const auto run = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(run["module"], KESTROW_MODULE_FILE);
    EXPECT_EQ(run["playOption"], 1);
    EXPECT_EQ(run["events"].size(), 2u);
    EXPECT_EQ(run["recorded"][0]["key"], "Top ");
    EXPECT_EQ(run["recorded"][0]["value"], 20);
    // The typed top margin of 20 grows the 500-pixel height to 520.
    EXPECT_EQ(run["document"]["height"], 520);
    EXPECT_EQ(run["script"]["stepsRun"], 3);
    EXPECT_EQ(run["script"]["failure"], nullptr);
    ASSERT_EQ(run["dialogs"].size(), 1u);
    const auto& dialog = run["dialogs"][0];
    EXPECT_EQ(dialog["result"], 1);
    EXPECT_EQ(dialog["ending"], "ended by the plug-in");
    // Item 16001, named top, keeps the text the script typed.
    const nlohmann::json* top = FindItem(dialog, 16001);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ((*top)["name"], "top");
    EXPECT_EQ((*top)["text"], "20");
    // Item 16025 reports its on state and the picture it shows.
    const nlohmann::json* centre = FindItem(dialog, 16025);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ((*centre)["value"], true);
    EXPECT_EQ((*centre)["shownPicture"], 130);

    // Without --json the same run prints a text table; the width label reads 1000 plus the left
    // margin of 10.
    const Outcome text = Kestrow({"play", "--doc", "1000x500", "--dialog", script});
    EXPECT_NE(text.out.find("    16017  newWidth       label           \"1010 pixels\"\n"), std::string::npos)
        << text.out;
}

TEST(DialogCommand, RefusedStepsAndFailedExpectationsFailTheRunNamingTheItem)
{
    struct Case {
        const char* script;
        const char* error;
    };
    // Each case fails at a step the dialog refuses or at an expectation that does not hold; the
    // message names the script line, the step and the item.
    const Case cases[] = {
        {"type uniform 5\nclick ok\n",
         ":1: type uniform: item 16005 (edit field) is disabled; it cannot be typed into\n"},
        {"click absolute\nclick 16017\n", ":2: click 16017: item 16017 (label) cannot be clicked\n"},
        {"expect cancel text = Reset\n",
         ":1: expect cancel: item 2 text is \"Cancel\", expected \"Reset\"\n"},
        {"expect cancel text = Re\x1B[2Jset\n",
         ":1: expect cancel: item 2 text is \"Cancel\", expected \"Re\\x1B[2Jset\"\n"},
    };
    for (const Case& c : cases) {
        const std::string script = WriteTemp("refused.txt", c.script);
        const Outcome outcome = Kestrow({"play", "--dialog", script});
        EXPECT_EQ(outcome.exit, 1) << c.script;
        // The error starts with the program name, the script path and the line of the failing
        // step.
        EXPECT_EQ(outcome.err.rfind("kestrow: " + script + c.error, 0), 0u) << outcome.err;
        // A failed step closes the dialog, and the run reports the cancelled result -128.
        EXPECT_NE(outcome.out.find("result -128 (cancelled)"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find("no events played"), std::string::npos) << "nothing after the failed step";
    }
}

TEST(DialogCommand, AByteOrderMarkBeforeTheFirstStepIsSkipped)
{
    // The three UTF-8 byte-order-mark bytes come before the first step; both steps still run and
    // the top margin takes effect.
    const std::string script = WriteTemp("bom.txt", "\xEF\xBB\xBF" "type top 20\nclick ok\n");
    const Outcome outcome = Kestrow({"play", "--doc", "1000x500", "--json", "--dialog", script});
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    const auto run = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(run["script"]["stepsRun"], 2);
    EXPECT_EQ(run["document"]["height"], 520);
}

TEST(DialogCommand, BadScriptsAreUsageErrors)
{
    const std::string bad = WriteTemp("bad.txt", "type top 1\nclick nowhere\n");
    const Outcome outcome = Kestrow({"play", "--dialog", bad});
    // An unknown item name is a usage error with status 2 and nothing on standard output, unlike a
    // refused step's status 1.
    EXPECT_EQ(outcome.exit, 2);
    EXPECT_EQ(outcome.err, "kestrow: " + bad + ":2: unknown item 'nowhere' (give its number or a name such as top, "
                                                "width, ok)\n");
    EXPECT_EQ(outcome.out, "");
    // A script file that cannot be read is also a usage error.
    const Outcome missing = Kestrow({"play", "--dialog", "/nonexistent/steps.txt"});
    EXPECT_EQ(missing.exit, 2);
    EXPECT_NE(missing.err.find("cannot read /nonexistent/steps.txt"), std::string::npos) << missing.err;
}

TEST(DialogCommand, CancelAndRunningOutEndTheRunCancelled)
{
    const std::string cancel = WriteTemp("cancel.txt", "type top 20\nclick cancel\n");
    // With the dialog cancelled, nothing is recorded, not even the Top=5 item from the command
    // line.
    const Outcome cancelled = Kestrow({"play", "--dialog", cancel, "Top=5"});
    EXPECT_EQ(cancelled.exit, 1);
    EXPECT_EQ(cancelled.err, "kestrow: cancelled (the plug-in returned -128)\n");
    EXPECT_NE(cancelled.out.find("nothing recorded"), std::string::npos) << cancelled.out;

    const std::string short_ = WriteTemp("short.txt", "type top 20\n");
    // The script ends with the dialog still open; it is closed with result 0, and the run still
    // exits with 1.
    const Outcome ranOut = Kestrow({"play", "--dialog", short_});
    EXPECT_EQ(ranOut.exit, 1);
    EXPECT_NE(ranOut.out.find("the steps ran out with the dialog \"Canvas\" open: it was closed as if the user "
                              "closed it (result 0)"),
              std::string::npos)
        << ranOut.out;
}

TEST(DialogCommand, SessionDialogBlocksRunWithTheDialogInOneModuleLifetime)
{
    // The second dialog's expectation sees the height of 520 set by the first, so both dialogs
    // share the module's state.
    const std::string session = WriteTemp("dialog_session.txt",
                                          "document 1000x500@150\n"
                                          "dialog\n"
                                          "  type top 20\n"
                                          "  click ok\n"
                                          "end\n"
                                          "dialog\n"
                                          "  expect currentHeight text = \"520 pixels\"\n"
                                          "  click ok\n"
                                          "end\n"
                                          "play Left=4\n");
    const Outcome outcome = Kestrow({"session", "--json", session});
    EXPECT_EQ(outcome.exit, 1) << "the second dialog changed nothing: cancelled";
    EXPECT_EQ(outcome.err, "kestrow: " + session + ":6: cancelled (the plug-in returned -128)\n");
    const auto runs = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]["result"], 0);
    EXPECT_EQ(runs[0]["script"]["steps"], 2);
    EXPECT_EQ(runs[1]["result"], -128);
    EXPECT_EQ(runs[1]["script"]["failure"], nullptr);
    EXPECT_EQ(runs[2]["playOption"], 2) << "a play step still runs without the dialog";
    EXPECT_FALSE(runs[2].contains("script"));
    // 1000 plus the left margin of 4 from the play step gives 1004.
    EXPECT_EQ(runs[2]["document"]["width"], 1004);
}

TEST(DialogCommand, AboutShowsTheAboutBox)
{
    const std::string script = WriteTemp("about.txt", "expect webAddress text = https://kestrow.example.org/\n"
                                                       "click ok\n");
    const Outcome outcome = Kestrow({"about", "--dialog", script});
    EXPECT_EQ(outcome.exit, 0) << outcome.err;
    // Standard output begins with the module path and the About selector's result.
    EXPECT_EQ(outcome.out.rfind("module " KESTROW_MODULE_FILE "\nSP Interface / About: result 0", 0), 0u) << outcome.out;
    // The About dialog, resource 18000, ended with item 1 from the script's click on ok.
    EXPECT_NE(outcome.out.find("dialog \"About\" 18000 ended with 1"), std::string::npos) << outcome.out;
}

#ifdef KESTROW_COMMAND_RENDERS

TEST(DialogCommand, RenderWritesPicturesOfTheDialogs)
{
    const std::string mid = TempPath("mid.png");
    const std::string end = TempPath("end.png");
    const std::string about = TempPath("about.png");
    // about is drawn while the About box is open, mid after ok closes it and the main dialog is
    // back, and end by the --render option once the run is over.
    const std::string script = WriteTemp("render.txt", "click about\nrender " + about + "\nclick ok\nrender " + mid +
                                                           "\nclick absolute\nclick cancel\n");
    const Outcome outcome = Kestrow({"play", "--dialog", script, "--render", end});
    EXPECT_EQ(outcome.exit, 1) << "cancelled";
    EXPECT_NE(outcome.out.find("drawn into " + end), std::string::npos) << outcome.out;
    const kestrow::render::Picture aboutPicture = kestrow::render::ReadPng(about);
    EXPECT_EQ(aboutPicture.width, 332);
    EXPECT_EQ(aboutPicture.height, 211);
    const kestrow::render::Picture midPicture = kestrow::render::ReadPng(mid);
    const kestrow::render::Picture endPicture = kestrow::render::ReadPng(end);
    EXPECT_EQ(midPicture.width, 407);
    EXPECT_EQ(endPicture.height, 323);
    EXPECT_NE(midPicture.pixels, endPicture.pixels) << "the end picture shows absolute mode";

    // An unwritable --render target fails the run with status 1.
    const Outcome unwritable = Kestrow({"about", "--render", "/nonexistent-folder/about.png"});
    EXPECT_EQ(unwritable.exit, 1);
    EXPECT_NE(unwritable.err.find("cannot write /nonexistent-folder/about.png"), std::string::npos)
        << unwritable.err;
    // The pictures live in the temporary folder and are removed at the end.
    for (const std::string& path : {mid, end, about}) std::remove(path.c_str());
}

// A picture that cannot be written says why, in the system's words; the run
// itself is not undone, so the exit status is that of a failed run.
TEST(DialogCommand, PicturesThatCannotBeWrittenSayWhy)
{
    const std::string folder = ::testing::TempDir();
    const std::string script = WriteTemp("steps.txt", "click ok\n");
    struct Case {
        std::string target;
        std::string said;
    };
    // A folder, a path in a missing folder and a device each fail with a reason of their own.
    const std::vector<Case> cases = {
        {folder, "cannot write " + folder + ": a folder, not a file"},
        {"/nonexistent-folder/about.png", "cannot write /nonexistent-folder/about.png: no such folder"},
        {"/dev/null", "cannot write /dev/null: not a regular file"},
    };
    for (const Case& c : cases) {
        // Each target is tried both as the --render option and as a render step.
        const Outcome option = Kestrow({"about", "--dialog", script, "--render", c.target});
        EXPECT_EQ(option.exit, 1) << c.target;
        EXPECT_EQ(option.err, "kestrow: " + c.said + "\n");

        // The target is quoted so that a temporary folder path with blanks stays one word.
        const std::string steps = WriteTemp("render-step.txt", "render \"" + c.target + "\"\nclick ok\n");
        const Outcome step = Kestrow({"play", "--dialog", steps});
        EXPECT_EQ(step.exit, 1) << c.target;
        EXPECT_NE(step.err.find(steps + ":1: render: " + c.said + "\n"), std::string::npos) << step.err;
    }
}

#endif

}  // namespace
