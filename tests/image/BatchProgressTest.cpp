// What a batch shows as it goes: the bar on a terminal, the lines elsewhere,
// the summary, and the JSON lines, with the rate and the time left that
// follow from the files finished so far.
#include "BatchProgress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace kestrow::cli {
namespace {

TEST(BatchProgressText, RateAndTimeLeftFollowFromTheFilesFinished)
{
    // 10 of 40 in 5 s: 2 a second, 30 to go, 15 s.
    EXPECT_EQ(ProgressBar(10, 40, 5.0, 8), "[##------] 10/40  2.0/s  0:15 left");
    EXPECT_EQ(ProgressLine(10, 40, 5.0), "batch: 10 of 40 files (25%), 2.0 files/s, about 15 s left");
    // 3 of 1000 in 1 s: 997 to go at 3 a second, 332 s.
    EXPECT_EQ(ProgressBar(3, 1000, 1.0, 4), "[----] 3/1000  3.0/s  5:32 left");
    // Before the first file nothing is known of the time left.
    EXPECT_EQ(ProgressBar(0, 5, 0.0, 5), "[-----] 0/5  0.0/s");
    EXPECT_EQ(ProgressLine(0, 5, 2.0), "batch: 0 of 5 files (0%), 0.0 files/s");
}

TEST(BatchProgressText, SummaryCountsEachKindAndTheRateOfImagesDone)
{
    EXPECT_EQ(SummaryLine({38, 1, 2}, 12.5, false), "batch: 38 done, 1 failed, 2 skipped in 12.5 s (3.0 images/s)");
    EXPECT_EQ(SummaryLine({4, 0, 0}, 2.0, true), "batch interrupted: 4 done, 0 failed, 0 skipped in 2.0 s (2.0 images/s)");
}

TEST(BatchProgressReport, FailuresAreOneLineEachAndJsonLinesCarryEveryField)
{
    std::ostringstream out, err;
    BatchProgress progress(3, true, false, out, err);
    progress.Record({"in/a.png", "out/a.png", FileStatus::Done, "", ImageFileSize{4, 3, 100}, ImageFileSize{9, 8, 180}, 12.34});
    progress.Record({"in/bad\n.png", "out/bad\n.png", FileStatus::Failed, "not an image", std::nullopt, std::nullopt, 1});
    progress.Record({"in/c.png", "out/c.png", FileStatus::Skipped, "the output exists", std::nullopt, std::nullopt, 0});
    progress.Finish(false);
    EXPECT_EQ(progress.Counts().done, 1u);
    EXPECT_EQ(progress.Counts().failed, 1u);
    EXPECT_EQ(progress.Counts().skipped, 1u);

    std::istringstream lines(out.str());
    std::vector<nlohmann::json> json;
    for (std::string line; std::getline(lines, line);) json.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json[0]["status"], "done");
    EXPECT_EQ(json[0]["before"]["width"], 4);
    EXPECT_EQ(json[0]["after"]["height"], 8);
    EXPECT_EQ(json[0]["after"]["bytes"], 180);
    EXPECT_DOUBLE_EQ(json[0]["ms"].get<double>(), 12.3);
    EXPECT_EQ(json[1]["input"], "in/bad\n.png");
    EXPECT_EQ(json[1]["status"], "failed");
    EXPECT_EQ(json[1]["reason"], "not an image");
    EXPECT_TRUE(json[1]["after"].is_null());
    EXPECT_EQ(json[2]["status"], "skipped");
    EXPECT_EQ(json[3]["summary"]["done"], 1);
    EXPECT_EQ(json[3]["summary"]["failed"], 1);
    EXPECT_EQ(json[3]["summary"]["skipped"], 1);
    EXPECT_EQ(json[3]["summary"]["interrupted"], false);

    // The failure on one line with its name escaped, then the summary: a
    // batch this short shows no progress line off a terminal.
    const auto text = err.str();
    EXPECT_EQ(text.rfind("kestrow: in/bad\\n.png: not an image\nbatch: 1 done, 1 failed, 1 skipped in 0.0 s", 0), 0u)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

TEST(BatchProgressReport, OnATerminalTheBarIsRedrawnInPlaceAndClearedForOtherLines)
{
    std::ostringstream out, err;
    BatchProgress progress(2, false, true, out, err);
    progress.Record({"a.png", "o/a.png", FileStatus::Done, "", std::nullopt, std::nullopt, 1});
    progress.Record({"b.png", "o/b.png", FileStatus::Failed, "corrupt", std::nullopt, std::nullopt, 1});
    progress.Finish(false);
    EXPECT_EQ(out.str(), "");  // without --json nothing on standard output
    const std::string text = err.str();
    // Bar, cleared for the failure, bar again, cleared for the summary.
    const size_t bar = text.find("\r\x1b[K[###############---------------] 1/2");
    const size_t failure = text.find("\r\x1b[Kkestrow: b.png: corrupt\n");
    const size_t second = text.find("\r\x1b[K[##############################] 2/2");
    const size_t summary = text.find("\r\x1b[Kbatch: 1 done, 1 failed, 0 skipped");
    ASSERT_NE(bar, std::string::npos) << text;
    ASSERT_NE(failure, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(summary, std::string::npos) << text;
    EXPECT_LT(bar, failure);
    EXPECT_LT(failure, second);
    EXPECT_LT(second, summary);
}

}  // namespace
}  // namespace kestrow::cli
