// The frames of a run in a space that does not grow with the run: the
// bench's process is the one whose resident memory is measured, and a list
// of every frame of a half-hour game would add megabytes to it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class FrameRecord {
 public:
  struct Frame {
    size_t number = 0;  // from 0, in the order added
    double ms = 0;
    double cpu_ms = 0;
  };

  explicit FrameRecord(size_t longest_kept) : longest_kept_(longest_kept) {}

  void Add(double ms, double cpu_ms) {
    if (count_ == 0) first_ms_ = ms;
    const double step = std::clamp(ms / kStepMs, 0.0, static_cast<double>(kSteps - 1));
    ++steps_[static_cast<size_t>(step)];
    const Frame frame{count_++, ms, cpu_ms};
    if (longest_kept_ == 0) return;
    if (longest_.size() == longest_kept_) {
      if (ms <= longest_.back().ms) return;
      longest_.pop_back();
    }
    auto longer = [](const Frame& a, const Frame& b) { return a.ms > b.ms; };
    longest_.insert(std::upper_bound(longest_.begin(), longest_.end(), frame, longer), frame);
  }

  size_t Count() const { return count_; }
  double FirstMs() const { return first_ms_; }
  double LongestMs() const { return longest_.empty() ? 0 : longest_.front().ms; }
  // The longest frames kept, longest first.
  const std::vector<Frame>& Longest() const { return longest_; }

  // To the middle of its 0.01 ms step; 0 without frames.
  double MedianMs() const {
    if (count_ == 0) return 0;
    size_t seen = 0;
    for (size_t i = 0; i < kSteps; ++i) {
      seen += steps_[i];
      if (seen > count_ / 2) return (static_cast<double>(i) + 0.5) * kStepMs;
    }
    return 0;
  }

 private:
  static constexpr double kStepMs = 0.01;
  static constexpr size_t kSteps = 20000;  // 200 ms; longer frames count in the last step

  size_t longest_kept_;
  size_t count_ = 0;
  double first_ms_ = 0;
  std::vector<uint32_t> steps_ = std::vector<uint32_t>(kSteps);
  std::vector<Frame> longest_;
};
