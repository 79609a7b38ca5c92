#pragma once
// The bridge to a portal's host when the game runs embedded ("-wnd="): the
// host hands the game one end of a Unix-domain socket (inherited, named by
// its descriptor number), and both sides exchange 8-byte frames over it, the
// two parameters of one window message as little-endian 32-bit words.
//
//   host -> game  a host notification: word 0 is what the game stores under
//                 the game-state key "windowmessage"
//   game -> host  a full-screen request under "-pq=": word 0 is 1 or 0;
//                 outside "-pq=", the pieces of the portal bridge's text
//                 commands (each piece 8 bytes of the text)
//
// The host closing its end is the host window going away. The same frame
// carries the quit message to a test harness at shut-down.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/unique_fd.h"

struct THostFrame {
  uint32_t word0 = 0;
  uint32_t word1 = 0;
};

inline constexpr int kHostFrameSize = 8;
// Bytes of posted frames that may wait for a host that is slow to read.
inline constexpr size_t kHostPostQueueBytes = 64 * 1024;

// What became of posted frames.
enum class THostPost {
  kPosted,     // written, or waiting in order behind earlier ones
  kQueueFull,  // none of them: they would not all fit in the queue
  kHostGone,   // none of them: the host has hung up
};

void EncodeHostFrame(const THostFrame& frame, uint8_t bytes[kHostFrameSize]);
THostFrame DecodeHostFrame(const uint8_t bytes[kHostFrameSize]);

// Writes one whole frame to a socket, waiting at most a short while for
// room. False when it could not be written (a peer that has gone raises no
// signal).
bool SendHostFrame(int fd, const THostFrame& frame);

class THostChannel {
 public:
  virtual ~THostChannel() = default;
  // One whole frame from the host, when one has arrived; never blocks.
  virtual bool ReadFrame(THostFrame& frame) = 0;
  virtual bool SendFrame(const THostFrame& frame) = 0;
  // Frames that belong together (one command), all or none: written as far
  // as the host takes them now, the rest kept in order for
  // FlushPostedFrames. Never waits.
  virtual THostPost PostFrames(const THostFrame* frames, size_t count) = 0;
  // Writes what waits, as far as the host takes it now. Never waits.
  virtual void FlushPostedFrames() = 0;
  // The host has hung up (or the socket failed).
  virtual bool IsLost() = 0;
};

class TSocketHostChannel : public THostChannel {
 public:
  // Takes over the inherited descriptor; null when it is not an open socket.
  static std::unique_ptr<TSocketHostChannel> Open(int fd);

  bool ReadFrame(THostFrame& frame) override;
  // Behind frames still waiting, the frame joins them rather than overtake.
  bool SendFrame(const THostFrame& frame) override;
  THostPost PostFrames(const THostFrame* frames, size_t count) override;
  void FlushPostedFrames() override;
  bool IsLost() override;

  // Bytes posted but not yet written.
  size_t PendingBytes() const { return pending_.size() - pending_start_; }

 private:
  explicit TSocketHostChannel(int fd) : fd_(fd) {}
  void DropPending();

  TUniqueFd fd_;
  // A frame that has arrived in pieces waits here until it is whole.
  uint8_t partial_[kHostFrameSize] = {};
  int partial_size_ = 0;
  // Posted bytes from pending_start_ on still wait for the host.
  std::vector<uint8_t> pending_;
  size_t pending_start_ = 0;
  bool lost_ = false;
};
