// The dialog run live from a page: the run with the dialog answers with its
// first state, each step with the new one, and OK or Cancel with the run.
#include "ServerProcess.h"

#include <gtest/gtest.h>

namespace kestrow::test {
namespace {

class LiveDialog : public ServedSessionSuite {
protected:
    void SetUp() override
    {
        ServedSessionSuite::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(server_->Post(session_ + "/open", {{"name", "photo.png"}})->status, 200);
    }
    // The answer's body, after checking its status.
    nlohmann::json Step(const std::vector<std::string>& words, int status = 200) const
    {
        const auto result = server_->Post(session_ + "/dialog/step", {{"words", words}});
        EXPECT_TRUE(result);
        if (!result) return nullptr;
        EXPECT_EQ(result->status, status) << result->body;
        return JsonOf(result);
    }
    nlohmann::json Start(const nlohmann::json& items = nlohmann::json::array()) const
    {
        const auto result = server_->Post(session_ + "/run", {{"dialog", true}, {"items", items}});
        EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
        return JsonOf(result);
    }

};

// The item named `name` in a state answer; fails the test when it is missing.
nlohmann::json ItemOf(const nlohmann::json& state, const std::string& name)
{
    for (const auto& item : state["dialog"]["items"])
        if (item.value("name", "") == name) return item;
    ADD_FAILURE() << "no item " << name << " in " << state.dump();
    return nlohmann::json::object();
}

TEST_F(LiveDialog, StartShowsTheMainDialogWithItsItemsPlacedFromTheTemplate)
{
    const nlohmann::json state = Start();
    ASSERT_EQ(state["open"], true) << state.dump();
    const nlohmann::json& dialog = state["dialog"];
    EXPECT_FALSE(dialog["caption"].get<std::string>().empty());
    EXPECT_GT(dialog["size"][0].get<int>(), 100);
    for (const char* name : {"ok", "cancel", "about", "top", "left", "bottom", "right", "anchor5"}) {
        const nlohmann::json item = ItemOf(state, name);
        ASSERT_TRUE(item.contains("rect")) << name;
        EXPECT_GT(item["rect"][2].get<int>(), 0) << name;
        EXPECT_GT(item["rect"][3].get<int>(), 0) << name;
        EXPECT_LE(item["rect"][0].get<int>() + item["rect"][2].get<int>(), dialog["size"][0].get<int>()) << name;
    }
    EXPECT_EQ(ItemOf(state, "top")["kind"], "edit field");
    EXPECT_EQ(ItemOf(state, "ok")["kind"], "push button");
    EXPECT_FALSE(ItemOf(state, "relativeUnits")["entries"].empty());
    // While the dialog is open the session answers for the dialog alone.
    const auto document = server_->Get(session_ + "/document");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->status, 409);
    EXPECT_NE(JsonOf(document).value("error", "").find("is open"), std::string::npos);
    EXPECT_EQ(Step({"click", "cancel"})["open"], false);
}

TEST_F(LiveDialog, StateCarriesTabStopsAndTheCaptionsOfFields)
{
    const nlohmann::json state = Start();
    ASSERT_EQ(state["open"], true) << state.dump();
    // Tab stops as the template marks them: edit fields, checkboxes and push
    // buttons stop, the mode radios, popups and anchors do not.
    const std::pair<const char*, bool> stops[] = {
        {"top", true},       {"width", true},     {"both", true},           {"ok", true},
        {"absolute", false}, {"relative", false}, {"relativeUnits", false}, {"anchor1", false},
    };
    for (const auto& [name, stop] : stops) EXPECT_EQ(ItemOf(state, name).value("tabStop", false), stop) << name;
    EXPECT_EQ(ItemOf(state, "absolute").value("group", false), true);
    // Items the module never addresses come as labels, to be drawn only.
    bool topCaption = false;
    for (const auto& label : state["dialog"]["labels"]) {
        ASSERT_EQ(label["rect"].size(), 4u) << label.dump();
        topCaption = topCaption || label["text"] == "&Top:";
    }
    EXPECT_TRUE(topCaption) << state["dialog"]["labels"].dump();
    EXPECT_EQ(Step({"click", "cancel"})["open"], false);
}

TEST_F(LiveDialog, EveryPictureTheDialogShowsIsServedAsAnImage)
{
    const nlohmann::json state = Start();
    ASSERT_EQ(state["open"], true) << state.dump();
    int pictures = 0;
    for (const auto& item : state["dialog"]["items"]) {
        if (item["kind"] != "picture button") continue;
        ++pictures;
        const std::string path = "/api/icons/" + std::to_string(item["shownPicture"].get<int>());
        const auto icon = server_->Get(path);
        ASSERT_TRUE(icon) << path;
        EXPECT_EQ(icon->status, 200) << path;
        EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png") << path;
        EXPECT_EQ(icon->body.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << path;
    }
    EXPECT_EQ(pictures, 9);
    EXPECT_EQ(Step({"click", "cancel"})["open"], false);
    const auto none = server_->Get("/api/icons/9999");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
    EXPECT_FALSE(JsonOf(none).value("error", "").empty());
    // The icons are behind the token like the rest of the API.
    httplib::Client bare("127.0.0.1", server_->Port());
    const auto anonymous = bare.Get("/api/icons/122");
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 401);
}

TEST_F(LiveDialog, TypedMarginsThenOkGrowTheCanvas)
{
    Start();
    // Each step answers with the new state: the typed text and the new size
    // the dialog computed from it.
    const nlohmann::json before = Step({"type", "top", "20"});
    EXPECT_EQ(ItemOf(before, "top")["text"], "20");
    const nlohmann::json typed = Step({"type", "left", "10"});
    EXPECT_EQ(ItemOf(typed, "left")["text"], "10");
    EXPECT_EQ(ItemOf(typed, "top")["text"], "20");
    EXPECT_NE(ItemOf(typed, "newWidth")["text"], ItemOf(before, "newWidth")["text"]);

    const nlohmann::json done = Step({"click", "ok"});
    ASSERT_EQ(done["open"], false) << done.dump();
    EXPECT_EQ(done["succeeded"], true) << done.dump();
    EXPECT_GT(done["document"]["width"].get<int>(), 300);
    EXPECT_GT(done["document"]["height"].get<int>(), 200);
    EXPECT_EQ(done["document"]["history"].size(), 1u);
    // The session is back to documents: another step finds no dialog.
    EXPECT_NE(Step({"click", "ok"}, 409).value("error", "").find("no dialog"), std::string::npos);
}

TEST_F(LiveDialog, CancelLeavesTheDocumentAsItWas)
{
    Start();
    Step({"type", "top", "50"});
    const nlohmann::json done = Step({"click", "cancel"});
    ASSERT_EQ(done["open"], false) << done.dump();
    EXPECT_EQ(done["document"]["width"], 300);
    EXPECT_EQ(done["document"]["height"], 200);
    EXPECT_EQ(done["document"]["history"], nlohmann::json::array());
}

TEST_F(LiveDialog, AboutOpensOverTheDialogAndItsOkReturnsToIt)
{
    const nlohmann::json main = Start();
    const std::string mainName = main["dialog"]["name"];
    const nlohmann::json about = Step({"click", "about"});
    ASSERT_EQ(about["open"], true);
    EXPECT_NE(about["dialog"]["name"], mainName);
    const nlohmann::json back = Step({"click", "ok"});
    ASSERT_EQ(back["open"], true) << back.dump();
    EXPECT_EQ(back["dialog"]["name"], mainName);
    EXPECT_EQ(Step({"click", "cancel"})["open"], false);
}

TEST_F(LiveDialog, RefusedStepsSayWhyAndKeepTheDialogOpen)
{
    Start();
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"type", "nosuchitem", "1"}, 400},
        {{"jump", "top"}, 400},
        {{"render", "/tmp/kestrow-page-render.png"}, 400},
        {{"type", "ok", "1"}, 409},  // a push button takes no typing
        {{"expect", "top", "text", "=", "no such text"}, 409},
    };
    for (const auto& [words, status] : cases) {
        SCOPED_TRACE(words[0] + " " + words[1]);
        const nlohmann::json answer = Step(words, status);
        EXPECT_FALSE(answer.value("error", "").empty()) << answer.dump();
        EXPECT_EQ(answer["open"], true) << answer.dump();
    }
    for (const nlohmann::json& words : {nlohmann::json(nullptr), nlohmann::json::array(), nlohmann::json({1, 2})}) {
        const auto result = server_->Post(session_ + "/dialog/step", {{"words", words}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << words.dump();
    }
    const nlohmann::json done = Step({"click", "cancel"});
    EXPECT_EQ(done["open"], false);
    EXPECT_EQ(done["document"]["height"], 200);
}

}  // namespace
}  // namespace kestrow::test
