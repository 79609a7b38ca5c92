#pragma once
// TypedBid: the opening amount the auction's opener types or steps in the
// bid pop-up, in thousands, and its two-part text (millions; hundreds and
// tens of thousands), as the pop-up shows it.
//
// Each typed digit stands for ten thousands, so "2", "5" is 250; at most
// five digits are kept. The amount never goes below 10 or above 999990.
#include <cstdint>
#include <string>

#include "engine/foundation/tstring.h"

class TypedBid {
 public:
  static constexpr int kMinimum = 10;
  static constexpr int kMaximum = 999990;
  static constexpr size_t kMaxDigits = 5;

  int Get() const { return amount_; }
  // Sets the amount as it stands (the presenter's preset); the digits stay.
  void Set(int amount) { amount_ = amount; }
  // The amount 10 and no digits (a new auction).
  void Reset();
  // A step button: ignored when it would pass the maximum; below the
  // minimum gives the minimum. Summed in 64 bits.
  void Step(int delta);
  // A digit key ('0'..'9'), or Backspace / Delete (remove the last digit).
  // Answers whether the key belongs to the typed amount.
  bool Key(int8_t key);
  void ClearDigits() { digits_.clear(); }
  const std::string& GetDigits() const { return digits_; }

  // The pop-up's two texts of an amount: millions ("0" below one) and the
  // rest as two digits ("00" for none).
  static TString MillionsText(int amount);
  static TString ThousandsText(int amount);

 private:
  void ReadDigits();

  std::string digits_;
  int amount_ = kMinimum;
};
