// The host bridge over a real socket pair, and the frame encoding.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/host_bridge.h"

namespace {

// Runs the program's end of the host channel against a test that plays the host. Each fixture test
// gets a fresh socket pair: the channel is opened on pair_[0], and the test reads, writes or
// closes pair_[1]. Frames are checked in both directions, then the queue that holds posted frames
// while the host does not read, and last what happens once the host is gone. TearDown closes the
// host's end only, so a test that closes it early must set pair_[1] to -1.
class HostBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair_), 0);
    channel_ = TSocketHostChannel::Open(pair_[0]);
    ASSERT_NE(channel_, nullptr);
  }
  void TearDown() override {
    channel_.reset();
    if (pair_[1] >= 0) close(pair_[1]);
  }
  void HostWrites(const void* bytes, size_t count) {
    ASSERT_EQ(write(pair_[1], bytes, count), static_cast<ssize_t>(count));
  }

  int pair_[2] = {-1, -1};
  std::unique_ptr<TSocketHostChannel> channel_;
};

TEST(HostFrame, IsTwoLittleEndianWords) {
  uint8_t bytes[kHostFrameSize];
  EncodeHostFrame(THostFrame{0x04030201u, 0xFFFFFFFEu}, bytes);
  // The lowest byte goes first: 0x04030201 becomes 1, 2, 3, 4.
  const uint8_t expected[] = {1, 2, 3, 4, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0, memcmp(bytes, expected, sizeof expected));
  THostFrame back = DecodeHostFrame(bytes);
  EXPECT_EQ(back.word0, 0x04030201u);
  EXPECT_EQ(back.word1, 0xFFFFFFFEu);
}

TEST(HostBridgeOpen, NeedsAnOpenSocket) {
  EXPECT_EQ(TSocketHostChannel::Open(-1), nullptr);
  EXPECT_EQ(TSocketHostChannel::Open(4095), nullptr);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // A pipe is an open descriptor but no socket. Open refuses it, and the test still closes both
  // ends itself.
  EXPECT_EQ(TSocketHostChannel::Open(pipe_fds[0]), nullptr);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST_F(HostBridgeTest, TheInheritedSocketBecomesCloseOnExec) {
  EXPECT_TRUE(fcntl(pair_[0], F_GETFD) & FD_CLOEXEC);
}

TEST_F(HostBridgeTest, FramesAreReadWholeOnePerCall) {
  THostFrame frame;
  EXPECT_FALSE(channel_->ReadFrame(frame));
  const uint8_t two[] = {7, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0};
  // The first three bytes must be kept across the failed read, as the other 13 complete this frame
  // and the next.
  HostWrites(two, 3);
  EXPECT_FALSE(channel_->ReadFrame(frame)) << "three bytes are no frame";
  HostWrites(two + 3, sizeof two - 3);
  ASSERT_TRUE(channel_->ReadFrame(frame));
  EXPECT_EQ(frame.word0, 7u);
  ASSERT_TRUE(channel_->ReadFrame(frame));
  EXPECT_EQ(frame.word0, 9u);
  EXPECT_EQ(frame.word1, 1u);
  EXPECT_FALSE(channel_->ReadFrame(frame));
  EXPECT_FALSE(channel_->IsLost());
}

TEST_F(HostBridgeTest, FramesQueuedBeforeAHangUpAreStillRead) {
  const uint8_t one[] = {5, 0, 0, 0, 0, 0, 0, 0};
  HostWrites(one, sizeof one);
  close(pair_[1]);
  pair_[1] = -1;
  // The hang-up does not count as a loss while a whole frame is still waiting to be read.
  EXPECT_FALSE(channel_->IsLost());
  THostFrame frame;
  ASSERT_TRUE(channel_->ReadFrame(frame));
  EXPECT_EQ(frame.word0, 5u);
  EXPECT_TRUE(channel_->IsLost());
  EXPECT_FALSE(channel_->ReadFrame(frame));
  EXPECT_FALSE(channel_->SendFrame(THostFrame{1, 0}));
}

TEST_F(HostBridgeTest, SentFramesReachTheHost) {
  ASSERT_TRUE(channel_->SendFrame(THostFrame{1, 0}));
  uint8_t bytes[kHostFrameSize];
  ASSERT_EQ(read(pair_[1], bytes, sizeof bytes), kHostFrameSize);
  EXPECT_EQ(DecodeHostFrame(bytes).word0, 1u);
}

TEST_F(HostBridgeTest, SendingToAHostThatHasGoneRaisesNoSignal) {
  close(pair_[1]);
  pair_[1] = -1;
  // A plain write here would raise SIGPIPE, which by default ends the process.
  EXPECT_FALSE(SendHostFrame(pair_[0], THostFrame{1, 0}));
}

// Posted frames: written at once while the host takes them, else kept in
// order up to the queue's size; a post that does not fit is refused whole.
TEST_F(HostBridgeTest, PostedFramesWaitInOrderForAHostThatDoesNotRead) {
  const int size = 1;
  // Asks for the smallest send buffer, so the socket fills early and frames begin to queue.
  setsockopt(pair_[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  const THostFrame three[] = {{1, 0}, {2, 0}, {3, 0}};
  uint32_t posted = 0;
  // Stops when three more frames, 24 bytes, would no longer fit, so each post in the loop must
  // succeed and the next one must be refused.
  while (channel_->PendingBytes() + sizeof three <= kHostPostQueueBytes) {
    THostFrame numbered[3];
    for (THostFrame& frame : numbered) frame = THostFrame{++posted, 0};
    ASSERT_EQ(channel_->PostFrames(numbered, 3), THostPost::kPosted);
  }
  ASSERT_GT(channel_->PendingBytes(), 0u) << "the host stalled";
  const size_t pending = channel_->PendingBytes();
  EXPECT_EQ(channel_->PostFrames(three, 3), THostPost::kQueueFull);
  EXPECT_EQ(channel_->PendingBytes(), pending) << "none of the three";
  // Written straight to the socket, this frame could overtake those still queued. It takes the
  // next number, so the order check below covers it too.
  EXPECT_TRUE(channel_->SendFrame(THostFrame{++posted, 0})) << "a frame sent now joins the queue's end";
  EXPECT_EQ(channel_->PendingBytes(), pending + kHostFrameSize);

  // The host reads; each flush writes on what it has room for.
  std::vector<uint8_t> bytes;
  for (;;) {
    uint8_t buffer[4096];
    // One thread plays both ends, so a blocking read on an empty socket would never return. The
    // loop flushes only when nothing is left to read, and ends when the queue is empty too.
    const ssize_t n = recv(pair_[1], buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      bytes.insert(bytes.end(), buffer, buffer + n);
    } else if (channel_->PendingBytes() == 0) {
      break;
    } else {
      channel_->FlushPostedFrames();
    }
  }
  ASSERT_EQ(bytes.size(), posted * kHostFrameSize);
  // Frames are numbered from 1, so a lost, repeated or swapped frame shows as a wrong number.
  for (uint32_t i = 0; i < posted; ++i) ASSERT_EQ(DecodeHostFrame(&bytes[i * kHostFrameSize]).word0, i + 1) << i;
}

TEST_F(HostBridgeTest, PostingToAHostThatHasGoneRaisesNoSignal) {
  close(pair_[1]);
  pair_[1] = -1;
  const THostFrame frame{1, 0};
  EXPECT_EQ(channel_->PostFrames(&frame, 1), THostPost::kHostGone);
  EXPECT_EQ(channel_->PendingBytes(), 0u);
  // Posting again gives the same answer, and the failed frame was not left in the queue.
  EXPECT_EQ(channel_->PostFrames(&frame, 1), THostPost::kHostGone);
}

}  // namespace
