// The validation's progress line: drawn on a terminal, never elsewhere.
#include "ValidateProgress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace {

using kestrow::cli::ValidateProgress;
using kestrow::validate::Progress;

TEST(ValidateProgressLine, NothingIsShownOffATerminal)
{
    // A temporary file is not a terminal, so the progress line must stay silent.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ValidateProgress progress(file);
        EXPECT_FALSE(progress.Observer()) << "no observer: the validator runs without one";
    }
    EXPECT_EQ(std::ftell(file), 0L) << "nothing was written";
    std::fclose(file);
}

#ifndef _WIN32
// What the terminal's other end has received so far.
std::string Received(int master)
{
    std::string text;
    char buffer[4096];
    // Reads until nothing arrives for 200 ms, so it returns whatever the writer has flushed by
    // then.
    pollfd ready{master, POLLIN, 0};
    while (poll(&ready, 1, 200) > 0) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

TEST(ValidateProgressLine, ATerminalSeesEachStageOnOneLineRedrawnInPlace)
{
    // Opens a pseudo-terminal pair: ValidateProgress writes to the slave side opened by its name,
    // and the test reads from the master.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::FILE* terminal = std::fopen(ptsname(master), "w");
    ASSERT_NE(terminal, nullptr);
    {
        ValidateProgress progress(terminal);
        const auto observer = progress.Observer();
        ASSERT_TRUE(observer);
        observer(Progress{"scenario about", 1, 4, 0, 0});
        observer(Progress{"scenario relative-px", 2, 4, 17, 1});
        // Read inside the scope, before the destructor sends its clearing sequence.
        const std::string shown = Received(master);
        // \r returns to the line's start and \033[K erases to its end before each redraw, so the
        // second stage replaces the first in place.
        EXPECT_NE(shown.find("\r\033[K[#####...............] 2/4 scenario relative-px: 17 cases, 1 violations"),
                  std::string::npos)
            << shown;
        EXPECT_EQ(shown.find('\n'), std::string::npos) << "the line is redrawn, never scrolled";
    }
    EXPECT_EQ(Received(master), "\r\033[K") << "the line is cleared at the end";
    std::fclose(terminal);
    close(master);
}
#endif

}  // namespace
