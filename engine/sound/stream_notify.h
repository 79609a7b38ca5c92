#pragma once
// TStreamNotify: what a stream tells the sound whose data it plays.
class TSoundStream;

class TStreamNotify {
 public:
  virtual ~TStreamNotify() = default;
  // The stream is done with this sound (it ended, switched away or is being
  // destroyed). Main thread only, under the sound lock.
  virtual void OnStreamEnd(TSoundStream* stream) = 0;
  // The stream went on into this sound without a gap. Any thread, under the
  // sound lock.
  virtual void OnStreamSwitch(TSoundStream* /*stream*/) {}
};
