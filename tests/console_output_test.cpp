// The writer seen from inside: a pipe on descriptor 1 shows what has been sent after each call.
#include "console_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Each test runs with descriptor 1 pointing at a fresh pipe. Text the writer still holds outlives
// a test body, so TearDown must empty it for the next test to start with nothing pending.
class Writer : public testing::Test {
  protected:
    void SetUp() override {
        std::array<int, 2> fds;
        ASSERT_EQ(pipe(fds.data()), 0);
        arrived_end_ = fds[0];
        // The write end stays open as descriptor 1, so a blocking read of an empty pipe would hang
        // instead of ending the loop in arrived().
        fcntl(arrived_end_, F_SETFL, O_NONBLOCK);
        // The same thread writes and then reads, so whatever a test sends between reads has to fit
        // in the pipe.
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
        saved_stdout_ = dup(1);
        dup2(fds[1], 1);
        close(fds[1]);
    }

    void TearDown() override {
        // Flushed while descriptor 1 is still the pipe; after the dup2 below, leftovers such as
        // "prompt" would reach the real stdout.
        EXPECT_EQ(flush_output(), FlushOutcome::sent);
        dup2(saved_stdout_, 1);
        close(saved_stdout_);
        close(arrived_end_);
    }

    // Everything sent since the last call.
    std::string arrived() {
        std::string text;
        std::array<char, 4096> chunk;
        ssize_t n;
        while ((n = read(arrived_end_, chunk.data(), chunk.size())) > 0)
            text.append(chunk.data(), n);
        return text;
    }

  private:
    int arrived_end_ = -1;
    int saved_stdout_ = -1;
};

TEST_F(Writer, KeepsAPromptPendingUntilTheFlush) {
    write_text("Enter: ");
    EXPECT_EQ(arrived(), "");
    EXPECT_EQ(flush_output(), FlushOutcome::sent);
    EXPECT_EQ(arrived(), "Enter: ");
}

TEST_F(Writer, SendsCompletedLinesAtOnceAndKeepsTheRest) {
    write_text("The variance is ");
    write_text("12.5");
    EXPECT_EQ(arrived(), "");
    // Everything through the last line feed goes out, including the two pieces held so far;
    // "Enter" stays pending.
    write_text("%\nnext\nEnter");
    EXPECT_EQ(arrived(), "The variance is 12.5%\nnext\n");
    write_text(": ");
    write_text("\n");
    EXPECT_EQ(arrived(), "Enter: \n");
}

TEST_F(Writer, SendsAPendingLineBeforeTextWithoutALineFeed) {
    write_text("x");
    write_text("\n");
    EXPECT_EQ(arrived(), "x\n");
    write_text("prompt");
    EXPECT_EQ(arrived(), "");
}

TEST_F(Writer, SendsLargePiecesDirectlyAfterThePendingText) {
    const std::string large(1024, 'a');
    write_text("ab");
    write_text(large);
    EXPECT_EQ(arrived(), "ab" + large);
    const std::string line(1000, 'b');
    write_text("cd");
    write_text(line + "\n");
    EXPECT_EQ(arrived(), "cd" + line + "\n");
    write_text(std::string(1023, 'c'));
    EXPECT_EQ(arrived(), "");
    write_text("d");  // exactly fills the buffer
    EXPECT_EQ(arrived(), "");
    // With 1023 + 1 = 1024 bytes held, one more byte forces those out, and "e" itself waits for
    // TearDown's flush.
    write_text("e");
    EXPECT_EQ(arrived(), std::string(1023, 'c') + "d");
}

}  // namespace
