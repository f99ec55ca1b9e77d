// Whole interactive runs of the built module in the simulated editor: the
// editor calls PluginMain with play option 1, the dialog script plays as
// the user, and the run reports events, history and recording as any run.
#include "DialogScript.h"
#include "PluginFixture.h"
#include "dialog/ScriptPlayer.h"
#include "session/Editor.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrow::test {
namespace {

// Each test gets a fresh editor with the built module loaded in SetUp; Run drives one dialog run
// through it and keeps the script player in `player`, so a test can ask it afterwards which dialog
// its steps ran out in.
class InteractiveRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // ASSERT in SetUp stops the test before its body, so no test runs against an editor
        // without the module, and the error text says why loading failed.
        ASSERT_TRUE(editor.LoadModule(KESTROW_MODULE_FILE, error)) << error;
    }

    // One run with the dialog, the script's steps played in it.
    host::RunReport Run(const std::string& script, std::optional<host::Descriptor> descriptor = std::nullopt,
                        const char* caller = "PS Photoshop", const char* selector = "Do It")
    {
        // A parse error fails the test but does not stop it, so the run still goes on with
        // whatever steps were parsed.
        const cli::DialogScriptParse parse = cli::ParseDialogScript(script, "steps");
        EXPECT_EQ(parse.error, "");
        player = std::make_shared<host::ScriptPlayer>("steps", parse.steps, nullptr);
        // The lambda holds its own shared pointer, so the player stays alive for as long as the
        // editor keeps the script, even if a later Run replaces `player`.
        std::shared_ptr<host::ScriptPlayer> playing = player;
        editor.dialogs().SetScript([playing](host::ModalSession& s) { playing->Play(s); });
        host::RunRequest request;
        request.caller = caller;
        request.selector = selector;
        request.playOption = kPlayWithDialog;
        request.descriptor = std::move(descriptor);
        host::RunReport report = editor.Run(request);
        // Cleared after each run so that no later run plays these steps again; each Run installs
        // its own script.
        editor.dialogs().SetScript(nullptr);
        EXPECT_EQ(player->Failure(), "");
        // Every parsed step must have been consumed; fewer means a dialog closed early and the
        // remaining steps never reached it.
        EXPECT_EQ(player->StepsRun(), parse.steps.size()) << "a dialog closed before every step ran";
        // GoogleTest evaluates the streamed message only when the expectation fails, so front() is
        // reached only when Problems() is not empty.
        EXPECT_TRUE(report.Problems().empty()) << report.Problems().front();
        return report;
    }

    // Gives each event's descriptor items as one text, in the order the run played them, so a
    // whole run can be compared at once.
    static std::vector<std::string> Events(const host::RunReport& report)
    {
        std::vector<std::string> texts;
        for (const auto& event : report.events) texts.push_back(ItemsText(event.items));
        return texts;
    }

    host::Editor editor;
    std::shared_ptr<host::ScriptPlayer> player;
};

TEST_F(InteractiveRun, TypedMarginsArePlayedAsEventsAndRecorded)
{
    editor.OpenDocument(1000, 500, 72);
    const host::RunReport report = Run("type top 20\ntype left 10\nexpect newWidth text = \"1010 pixels\"\nclick ok\n");
    EXPECT_EQ(report.result, 0);
    // On the 1000 x 500 document, top 20 makes the height 520 and left 10 makes the width 1010.
    // Each side is its own event, anchored to the opposite edge (Bttm, Rght), so the new space is
    // added on the typed side.
    EXPECT_EQ(Events(report), (std::vector<std::string>{"Hght=#Pxl:520 Vrtc=VrtL:Bttm", "Wdth=#Pxl:1010 Hrzn=HrzL:Rght"}));
    ASSERT_TRUE(report.recorded);
    EXPECT_EQ(ItemsText(report.recorded->Items()), "Top =20 Left=10 RlrU=RlrU:RrPx");
    EXPECT_EQ(report.history.size(), 1u) << "one history step for both events";
    ASSERT_EQ(report.dialogs.size(), 1u);
    EXPECT_EQ(report.dialogs[0].result, 1);
}

TEST_F(InteractiveRun, AbsoluteRunInMillimetres)
{
    editor.OpenDocument(3000, 1500, 300);
    // 3000 px at 300 px/in is 10 in, or 254 mm, as the expected width text shows. 300 mm is 300 /
    // 25.4 x 72 = 850.39 pt for the event, and 300 / 25.4 x 300 = 3543.3, so 3543 pixels, in the
    // document. 100 mm gives 283.46 pt and 1181 pixels.
    const host::RunReport report = Run(
        "click absolute\nchoose absoluteUnits mm\nexpect width text = 254.000\n"
        "type width 300\ntype height 100\nclick anchor1\nclick ok\n");
    EXPECT_EQ(report.result, 0);
    ASSERT_EQ(report.events.size(), 1u);
    // Millimetres are sent to the editor in points.
    EXPECT_EQ(Events(report)[0], "Wdth=#Rlt:850.3937008 Hght=#Rlt:283.4645669 Hrzn=HrzL:Left Vrtc=VrtL:Top ");
    ASSERT_TRUE(report.recorded);
    EXPECT_EQ(ItemsText(report.recorded->Items()),
              "Wdth=300 Hght=100 Hrzn=ADSt:AdLf Vrtc=ADSt:AdTp RlrU=RlrU:RrMm");
    ASSERT_TRUE(report.document);
    EXPECT_EQ(report.document->width, 3543);
    EXPECT_EQ(report.document->height, 1181);
}

TEST_F(InteractiveRun, CancelReturnsMinus128AndLeavesTheParametersUntouched)
{
    editor.OpenDocument(1000, 500, 72);
    host::Descriptor given;
    given.PutFloat(FourCC("Top "), 5);
    // The descriptor handed in carries Top 5; the cancel discards the typed 20.
    const host::RunReport report = Run("type top 20\nclick cancel\n", given);
    EXPECT_EQ(report.result, kPlugStatusCancelled);
    EXPECT_FALSE(report.recorded) << "the descriptor handed in stays in the record";
    EXPECT_TRUE(report.events.empty());
    EXPECT_TRUE(report.history.empty());
    // ByPlugin means the plugin ended the dialog itself on its cancel button, unlike the
    // ScriptRanOut ending in the next test.
    EXPECT_EQ(report.dialogs[0].ending, host::DialogEnding::ByPlugin);
}

TEST_F(InteractiveRun, StepsRunningOutCloseTheDialogAsACancel)
{
    editor.OpenDocument(1000, 500, 72);
    // There is no OK or cancel step, so when the steps run out the simulated editor closes the
    // dialog itself. This counts as a cancel, and the player records the dialog it was playing in.
    const host::RunReport report = Run("type top 20\n");
    EXPECT_EQ(report.result, kPlugStatusCancelled);
    EXPECT_TRUE(report.events.empty());
    EXPECT_EQ(report.dialogs[0].ending, host::DialogEnding::ScriptRanOut);
    EXPECT_EQ(player->RanOutIn(), (std::vector<std::string>{"Canvas"}));
}

TEST_F(InteractiveRun, OkWithNothingChangedCancelsEvenAfterAnEarlierRunPlayed)
{
    editor.OpenDocument(1000, 500, 72);
    // The first run changes the document. The second dialog opens with nothing changed, so OK
    // still ends as a cancel with nothing recorded.
    EXPECT_EQ(Run("type top 20\nclick ok\n").result, 0);
    const host::RunReport second = Run("click ok\n");
    EXPECT_EQ(second.dialogs[0].result, 0);
    EXPECT_EQ(second.result, kPlugStatusCancelled);
    EXPECT_FALSE(second.recorded);
}

// OK closes the dialog whatever the command reports; a command the editor
// refuses fails the run with the editor's status (not as a cancel), hands
// nothing back and leaves the document as it was.
TEST_F(InteractiveRun, OkWhoseCommandFailsClosesTheDialogAndReturnsTheFailure)
{
    struct Case {
        const char* name;
        const char* script;
        size_t events;
    };
    // Top -600 on a height of 500 and left -5000 on a width of 1000 leave less than nothing, and
    // width 0 is no size. In the second case the top event is played before the refused one, so
    // two events are logged.
    const Case cases[] = {
        {"a margin refused", "type top -600\nclick ok\n", 1},
        {"the second side refused", "type top 20\ntype left -5000\nclick ok\n", 2},
        {"a size refused", "click absolute\ntype width 0\nclick ok\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.OpenDocument(1000, 500, 72);
        host::Descriptor given;
        given.PutFloat(FourCC("Top "), 5);
        const host::RunReport report = Run(c.script, given);
        // The status the editor gave the refused event becomes the run's result, rather than the
        // cancel status.
        EXPECT_EQ(report.result, -1703);
        EXPECT_EQ(report.events.size(), c.events);
        EXPECT_EQ(report.events.back().status, -1703);
        EXPECT_FALSE(report.recorded) << "the descriptor handed in stays in the record";
        EXPECT_EQ(report.recordOption, 1);
        ASSERT_TRUE(report.document);
        // The document stays 1000 x 500 even in the case where an earlier event of the same run
        // was logged before the refused one.
        EXPECT_EQ(report.document->width, 1000);
        EXPECT_EQ(report.document->height, 500);
        EXPECT_TRUE(report.history.empty());
        ASSERT_EQ(report.dialogs.size(), 1u);
        EXPECT_EQ(report.dialogs[0].ending, host::DialogEnding::ByPlugin);
    }
}

// The new size the dialog shows is the size OK makes: a fraction of a pixel
// halfway between two is shown and made as the even one.
TEST_F(InteractiveRun, OkMakesTheSizeTheLabelsShow)
{
    struct Case {
        const char* script;
        const char* shown;
        int32_t height;
    };
    // On a height of 500, top 0.5 makes 500.5 and top 1.5 makes 501.5, shown and made as 500 and
    // 502. Bottom -0.5 makes 499.5, which is made as 500. Typed absolute heights 700.5 and 701.5
    // go to 700 and 702 the same way.
    const Case cases[] = {
        {"type top 0.5\n", "500 pixels", 500},
        {"type top 1.5\n", "502 pixels", 502},
        {"type bottom -0.5\n", "500 pixels", 500},
        {"click absolute\ntype height 700.5\n", "700 pixels", 700},
        {"click absolute\ntype height 701.5\n", "702 pixels", 702},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        editor.OpenDocument(1000, 500, 72);
        // The label is checked before OK, so each case proves both what the dialog showed and what
        // the editor then made.
        const host::RunReport report =
            Run(std::string(c.script) + "expect newHeight text = \"" + c.shown + "\"\nclick ok\n");
        ASSERT_TRUE(report.document);
        EXPECT_EQ(report.document->height, c.height);
    }
}

TEST_F(InteractiveRun, AboutFromTheEntryPointAndFromTheMainDialog)
{
    // Called with the About selector and no open document, only the about dialog opens, and OK on
    // it is a success.
    host::RunReport about = Run("expect webAddress text = https://kestrow.example.org/\nclick ok\n", std::nullopt,
                                "SP Interface", "About");
    EXPECT_EQ(about.result, 0);
    ASSERT_EQ(about.dialogs.size(), 1u);
    EXPECT_EQ(about.dialogs[0].resourceId, 18000);
    EXPECT_EQ(about.dialogs[0].result, 1);

    editor.OpenDocument(1000, 500, 72);
    // The about dialog opened over the main one is listed first. The typed top 20 is still in the
    // main dialog afterwards, and the main dialog's OK plays one event.
    const host::RunReport run = Run(
        "type top 20\nclick about\nexpect 18010 text = \"Version\\rCode\\rDesign\"\nclick ok\n"
        "expect top text = 20\nclick ok\n");
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.dialogs.size(), 2u);
    EXPECT_EQ(run.dialogs[0].resourceId, 18000);
    EXPECT_EQ(run.dialogs[1].resourceId, 16000);
    EXPECT_EQ(run.events.size(), 1u);
}

}  // namespace
}  // namespace kestrow::test
