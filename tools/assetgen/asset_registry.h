#pragma once
// The generator's list of outputs: each asset the project draws, converts or
// writes by code registers one writer under its path below the assets folder
// ("__systemcursor__.png", "interface/button_up.png"). Writers must give the
// same bytes on every run: no clocks, no unseeded randomness, no addresses.
#include <functional>
#include <string>
#include <vector>

using AssetWriter = std::function<bool(const std::string& path)>;

struct GeneratedAsset {
  std::string name;
  AssetWriter write;
};

// Every registered output, in name order.
const std::vector<GeneratedAsset>& GeneratedAssets();
// The test fixtures (which are also the fuzz targets' seeds): files the
// tests read, never game assets, written to a folder of their own.
const std::vector<GeneratedAsset>& GeneratedFixtures();

void RegisterGeneratedAsset(std::string name, AssetWriter write);
void RegisterGeneratedFixture(std::string name, AssetWriter write);

// Registers at static-initialisation time:
//   KESTRANE_GENERATED_ASSET("__systemcursor__.png", WriteSystemCursor);
struct AssetRegistration {
  AssetRegistration(const char* name, AssetWriter write, bool fixture = false) {
    if (fixture) {
      RegisterGeneratedFixture(name, std::move(write));
    } else {
      RegisterGeneratedAsset(name, std::move(write));
    }
  }
};
#define KESTRANE_GENERATED_ASSET_CONCAT2(a, b) a##b
#define KESTRANE_GENERATED_ASSET_CONCAT(a, b) KESTRANE_GENERATED_ASSET_CONCAT2(a, b)
#define KESTRANE_GENERATED_ASSET(name, writer) \
  static const AssetRegistration KESTRANE_GENERATED_ASSET_CONCAT(asset_registration_, __COUNTER__){name, writer}
//   KESTRANE_GENERATED_FIXTURE("png_decoder/rgb8.png", WriteRgb8);
#define KESTRANE_GENERATED_FIXTURE(name, writer) \
  static const AssetRegistration KESTRANE_GENERATED_ASSET_CONCAT(asset_registration_, __COUNTER__){name, writer, true}
