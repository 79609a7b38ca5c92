/*
 * Carries 8-byte frames between the game and its host over a socket without letting a slow host
 * stall the game. Incoming bytes gather in partial_ until a frame is whole; outgoing frames go
 * through pending_, which FlushPostedFrames empties as far as the socket accepts. Once lost_ is
 * set it stays set, and reading and sending both refuse from then on.
 */
#include "engine/platform/host_bridge.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

constexpr int kSendWaitMs = 100;

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

void EncodeHostFrame(const THostFrame& frame, uint8_t bytes[kHostFrameSize]) {
  // Shifts rather than a memory copy, so the order does not depend on the processor: 0x0203
  // becomes 03 02 00 00.
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<uint8_t>(frame.word0 >> (8 * i));
    bytes[4 + i] = static_cast<uint8_t>(frame.word1 >> (8 * i));
  }
}

THostFrame DecodeHostFrame(const uint8_t bytes[kHostFrameSize]) {
  THostFrame frame;
  for (int i = 0; i < 4; ++i) {
    frame.word0 |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    frame.word1 |= static_cast<uint32_t>(bytes[4 + i]) << (8 * i);
  }
  return frame;
}

bool SendHostFrame(int fd, const THostFrame& frame) {
  if (fd < 0) return false;
  uint8_t bytes[kHostFrameSize];
  EncodeHostFrame(frame, bytes);
  int sent = 0;
  bool waited = false;
  while (sent < kHostFrameSize) {
    // MSG_NOSIGNAL: a host that has gone must not kill the game with SIGPIPE.
    ssize_t n = send(fd, bytes + sent, kHostFrameSize - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (n < 0 && WouldBlock(errno) && !waited) {
      pollfd p{fd, POLLOUT, 0};
      // The result is not needed, since the next send tells whether room came. waited allows one
      // such wait per frame.
      poll(&p, 1, kSendWaitMs);
      waited = true;
      continue;
    }
    return false;
  }
  return true;
}

std::unique_ptr<TSocketHostChannel> TSocketHostChannel::Open(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return nullptr;
  // A child program that inherited the descriptor would keep the socket open after the game ends,
  // hiding the hang-up from the host.
  if (!SetCloseOnExec(fd)) return nullptr;
  return std::unique_ptr<TSocketHostChannel>(new TSocketHostChannel(fd));
}

bool TSocketHostChannel::ReadFrame(THostFrame& frame) {
  if (lost_) return false;
  // Asks just for the bytes this frame lacks: after 5 have arrived it requests 3, leaving the next
  // frame in the socket.
  ssize_t n = recv(fd_.Get(), partial_ + partial_size_, kHostFrameSize - partial_size_, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && !WouldBlock(errno))) {
    lost_ = true;
    return false;
  }
  if (n < 0) return false;
  partial_size_ += static_cast<int>(n);
  if (partial_size_ < kHostFrameSize) return false;
  partial_size_ = 0;
  frame = DecodeHostFrame(partial_);
  return true;
}

bool TSocketHostChannel::SendFrame(const THostFrame& frame) {
  if (lost_) return false;
  if (PendingBytes() > 0) return PostFrames(&frame, 1) == THostPost::kPosted;
  return SendHostFrame(fd_.Get(), frame);
}

THostPost TSocketHostChannel::PostFrames(const THostFrame* frames, size_t count) {
  if (lost_) return THostPost::kHostGone;
  const size_t size = count * kHostFrameSize;
  // With 65,528 bytes waiting, two frames would make 65,544, over the 65,536 limit, so a flush is
  // tried before refusing.
  if (PendingBytes() + size > kHostPostQueueBytes) {
    FlushPostedFrames();
    if (lost_) return THostPost::kHostGone;
    if (PendingBytes() + size > kHostPostQueueBytes) return THostPost::kQueueFull;
  }
  // Written bytes are dropped from the front only once the queue is empty
  // or they are the larger part, so appending stays cheap.
  if (pending_start_ > 0 && pending_start_ * 2 >= pending_.size()) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pending_start_));
    pending_start_ = 0;
  }
  for (size_t i = 0; i < count; ++i) {
    uint8_t bytes[kHostFrameSize];
    EncodeHostFrame(frames[i], bytes);
    pending_.insert(pending_.end(), bytes, bytes + kHostFrameSize);
  }
  FlushPostedFrames();
  return lost_ ? THostPost::kHostGone : THostPost::kPosted;
}

void TSocketHostChannel::FlushPostedFrames() {
  while (!lost_ && PendingBytes() > 0) {
    // MSG_DONTWAIT: a host that does not read must not hold the game;
    // MSG_NOSIGNAL: one that has gone must not kill it with SIGPIPE.
    const ssize_t n = send(fd_.Get(), pending_.data() + pending_start_, PendingBytes(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      // This may stop in the middle of a frame, which is why later frames must queue behind the
      // rest.
      pending_start_ += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && WouldBlock(errno)) {
      return;
    } else {
      lost_ = true;
    }
  }
  if (PendingBytes() == 0 || lost_) DropPending();
}

void TSocketHostChannel::DropPending() {
  pending_.clear();
  pending_start_ = 0;
}

bool TSocketHostChannel::IsLost() {
  if (lost_) return true;
  // A peek tells a hang-up from a quiet host without taking any frame.
  uint8_t byte;
  // Frames sent before the host closed are still seen here as data, so they can be read before the
  // hang-up shows.
  ssize_t n = recv(fd_.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0 || (n < 0 && !WouldBlock(errno))) lost_ = true;
  return lost_;
}
